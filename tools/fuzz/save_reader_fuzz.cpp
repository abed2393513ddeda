// Feeds arbitrary text to the save reader. Nothing may crash, and whatever
// reads as a record must write and read back as the same record.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "state/save_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto user = save::fromText(text);
    if (!user) return 0;
    std::string written = save::toText(*user);
    auto again = save::fromText(written);
    if (!again || !(*again == *user)) {
        std::fprintf(stderr, "the record did not read back as written:\n%s\n", written.c_str());
        std::abort();
    }
    return 0;
}
