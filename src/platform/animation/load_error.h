// A mistake in an animation file, named by file, line and the path to the faulty entry.
#pragma once

#include <stdexcept>
#include <string>

namespace qe::anim {

class LoadError : public std::runtime_error {
  public:
    LoadError(std::string file, int line, std::string path, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + (path.empty() ? "" : path + ": ") +
                             message),
          file_(std::move(file)),
          line_(line),
          path_(std::move(path)) {}

    const std::string& file() const { return file_; }
    int line() const { return line_; }  // counted from 1; 0 when the file could not be read
    const std::string& path() const { return path_; }

  private:
    std::string file_;
    int line_;
    std::string path_;
};

}  // namespace qe::anim
