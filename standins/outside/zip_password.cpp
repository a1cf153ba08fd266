/*
 * Asks for a password on the machine's keyboard and hands it back only when two entries agree.
 * AskPassword has ReadHidden collect each entry key by key up to Enter, then compares them. The
 * second entry is wiped after the comparison and the first when it is refused; a returned password
 * is the caller's to wipe.
 */
#include "standins/outside/zip_password.h"

#include "standins/outside/dos_files.h"
#include "standins/outside/terminal_process.h"

namespace txpc::standins {
namespace {

constexpr size_t kMaxPasswordChars = 64;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;
constexpr uint8_t kBackspace = 8;

// One password typed without echo; nothing on Esc.
std::optional<std::string> ReadHidden(DosApi& dos, std::string_view prompt) {
  Print(dos, prompt);
  std::string typed;
  while (true) {
    const uint8_t key = dos.ReadKey();
    if (key == 0) {
      (void)dos.ReadKey();  // an extended key's second byte
    } else if (key == kEnter) {
      break;
    } else if (key == kEsc) {
      WipeSecret(typed);
      Print(dos, "\n");
      return std::nullopt;
    } else if (key == kBackspace) {
      if (!typed.empty()) typed.pop_back();
    } else if (key >= ' ' && typed.size() < kMaxPasswordChars) {
      typed.push_back(static_cast<char>(key));
    }
  }
  Print(dos, "\n");
  return typed;
}

}  // namespace

std::optional<std::string> AskPassword(DosApi& dos) {
  std::optional<std::string> first = ReadHidden(dos, "Password: ");
  if (!first) return std::nullopt;
  std::optional<std::string> second = ReadHidden(dos, "Verify password: ");
  const bool same = second && *second == *first;
  if (second) WipeSecret(*second);
  if (!first->empty() && same) return first;
  WipeSecret(*first);
  // The wipe has already emptied first, so same alone picks the message: equal entries get here
  // only when both were empty.
  Print(dos, first->empty() && same ? "PKZIP: no password given\n" : "PKZIP: the passwords differ\n");
  return std::nullopt;
}

}  // namespace txpc::standins
