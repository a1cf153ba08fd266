/*
 * Checks a path's type and size before opening it, then copies the whole file into a string. Each
 * refusal returns a message that starts with the same "cannot read" text.
 */
#include "host/text_file.h"

#include <fstream>
#include <sstream>

namespace txpc::host {

namespace fs = std::filesystem;

machine::Result<std::string, std::string> ReadTextFile(const fs::path& file, std::string_view what,
                                                       uintmax_t maxBytes) {
  const std::string cannot = "cannot read " + std::string(what) + " " + file.string() + ": ";
  std::error_code error;
  // Passing an error_code keeps this from throwing. Symbolic links are followed, so a link to a
  // regular file is accepted.
  const fs::file_status status = fs::status(file, error);
  if (status.type() == fs::file_type::not_found) return machine::Fail(cannot + "no such file");
  if (status.type() == fs::file_type::directory) return machine::Fail(cannot + "it is a directory");
  if (status.type() != fs::file_type::regular) return machine::Fail(cannot + "it is not a regular file");
  const uintmax_t size = fs::file_size(file, error);
  if (error) return machine::Fail(cannot + error.message());
  // A file of exactly maxBytes still passes.
  if (size > maxBytes)
    return machine::Fail(cannot + "it is larger than " + std::to_string(maxBytes) + " bytes");
  std::ifstream in(file, std::ios::binary);
  if (!in) return machine::Fail(cannot + "it cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace txpc::host
