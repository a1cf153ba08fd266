// PKZIP -s: the password asked on the machine's keyboard without echo, twice,
// and handed to zip on a terminal of its own; never shown, never in a file
// or on a command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "standins/outside/host_process.h"
#include "standins/tests/standins_test_support.h"

namespace txpc::standins {
namespace {

namespace fs = std::filesystem;

class ZipPasswordTest : public StandinsTest {
 protected:
  ZipPasswordTest() {
    fs::create_directories(d_.Path() / "SRC");
    EXPECT_TRUE(WriteHostFile(d_.Path() / "SRC/PLAIN.TXT", "the plain text of the member"));
  }
  // unzip's test of the archive with a password given to it here.
  std::string TestWith(const std::string& password) {
    return RunHostProgram({"unzip", "-P", password, "-t", "SAFE.ZIP"}, d_.Path()).output;
  }
  bool Made() const { return fs::exists(d_.Path() / "SAFE.ZIP"); }
};

TEST_F(ZipPasswordTest, TheTypedPasswordEncryptsTheArchive) {
  TypeSlowly(200'000, "Open\bn Sesame\rOpen Sesame\r");
  RunCommand("PKZIP -s D:\\SAFE D:\\SRC\\PLAIN.TXT");
  const std::string screen = Screen();
  EXPECT_NE(screen.find("Password:"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Verify password:"), std::string::npos) << screen;
  EXPECT_NE(screen.find("adding: PLAIN.TXT"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Sesame"), std::string::npos) << "the password was shown\n" << screen;
  EXPECT_EQ(screen.find("Enter password:"), std::string::npos) << "zip's own prompt shown\n" << screen;
  ASSERT_TRUE(Made()) << screen;
  EXPECT_NE(TestWith("Open Sesame").find("No errors detected"), std::string::npos);
  EXPECT_NE(TestWith("Open Sesamf").find("incorrect password"), std::string::npos);
  const std::string bytes = HostFile(d_.Path() / "SAFE.ZIP");
  EXPECT_EQ(bytes.find("the plain text"), std::string::npos) << "stored in clear";
  EXPECT_EQ(bytes.find("Sesame"), std::string::npos);
}

// Two different passwords, an empty one, Esc, or one typed into the command
// line: nothing is written.
TEST_F(ZipPasswordTest, NoArchiveWithoutOnePasswordTypedTwiceAlike) {
  struct Case {
    std::string typed;
    std::string line;
    std::string message;
  };
  const Case cases[] = {
      {"one\rtwo\r", "PKZIP -s D:\\SAFE D:\\SRC\\PLAIN.TXT", "PKZIP: the passwords differ"},
      {"\r\r", "PKZIP -s D:\\SAFE D:\\SRC\\PLAIN.TXT", "PKZIP: no password given"},
      {"abc\x1b", "PKZIP -s D:\\SAFE D:\\SRC\\PLAIN.TXT", "Password:"},
      {"", "PKZIP -sSecret D:\\SAFE D:\\SRC\\PLAIN.TXT", "Invalid switch: -sSecret"},
  };
  for (const Case& c : cases) {
    TypeSlowly(pc_->Machine().Clock().NowUs() + 200'000, c.typed);
    RunCommand(c.line);
    EXPECT_NE(Screen().find(c.message), std::string::npos) << c.line << "\n" << Screen();
    EXPECT_FALSE(Made()) << c.line;
  }
}

}  // namespace
}  // namespace txpc::standins
