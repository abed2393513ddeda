// Writing a label through a reference or pointer that may have gone: an empty
// one is left alone, and a label that says it already is not touched.
#pragma once

#include <string>

#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

namespace qe {

inline void setText(Label* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}
inline void setText(const Ref<Label>& label, const std::string& text) {
    setText(label.get(), text);
}

}  // namespace qe
