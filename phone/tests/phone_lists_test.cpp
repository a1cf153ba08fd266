// TX_PHON's lists from the shell's menu: a new phone book, its query list,
// the sort and the clipboard, as a user meets them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "phone/phone_record.h"
#include "phone/tests/phone_scenario.h"

namespace txpc::phone {
namespace {

using testing::kMs;
using testing::NamesOf;
using testing::PhoneScenario;

class PhoneListsScenario : public PhoneScenario {
 protected:
  // I on the bottom-of-file row, the names and the city typed, Esc.
  void AddPerson(std::string_view first, std::string_view last, std::string_view city) {
    Key("I", 1500 * kMs);
    Type(first);
    Key("Enter");
    Type(last);
    for (int i = 0; i < 3; ++i) Key("Enter");
    Type(city);
    Key("Esc", 1500 * kMs);
  }
  // A line of a pop-up menu picked with Down and Enter.
  void PickLine(int line) {
    for (int i = 1; i < line; ++i) Key("Down", 250 * kMs);
    Key("Enter", 1500 * kMs);
  }
  ::testing::AssertionResult TitleIs(std::string_view name, int colour) {
    return SystemTextAt(name, 35, 119, 9, colour);
  }
};

TEST_F(PhoneListsScenario, ANewBookItsQueryTheSortAndTheClipboard) {
  Start();
  StartPhoneBook();
  // The Files Menu by a click on its icon: Create, "friends".
  Click(47, 94, 0, 1500 * kMs);
  PickLine(2);
  Type("friends");
  Key("Enter", 1500 * kMs);
  Check([&] {
    EXPECT_TRUE(TitleIs("FRIENDS.TXP", 11));
    EXPECT_EQ(HighlightedRow(), 1) << "an empty list";
  });
  AddPerson("Ann", "Young", "Leeds");
  AddPerson("Bob", "Adams", "York");
  AddPerson("Cat", "Moss", "Leeds");
  AddPerson("Dan", "Hart", "Leeds");
  AddPerson("Eve", "Cole", "Hull");
  // Q: Leeds in the city field, F1.
  Key("Q", 1500 * kMs);
  for (int i = 0; i < 4; ++i) Key("Enter");
  Type("Leeds");
  Key("F1", 2000 * kMs);
  Check([&] {
    EXPECT_TRUE(TitleIs("QUERY.DAT", 10));
    EXPECT_TRUE(SystemTextAt(" 3", 145, 119, 9, 15));
    EXPECT_EQ(FirstName(1), "Ann" + std::string(16, ' '));
  });
  // S (position 4 of the query list): by last name.
  Click(47 + 3 * 41, 94, 0, 1500 * kMs);
  PickLine(2);
  Wait(2000 * kMs);
  Check([&] {
    EXPECT_EQ(FirstName(1), "Dan" + std::string(16, ' '));
    EXPECT_EQ(FirstName(3), "Ann" + std::string(16, ' '));
  });
  // F: Copy To ClipBoard, the second of the query list's four items.
  Key("F", 1500 * kMs);
  PickLine(2);
  // Dan Hart highlighted, Esc: back to the database on his record.
  Key("Home");
  Key("Esc", 2000 * kMs);
  Check([&] {
    EXPECT_TRUE(TitleIs("FRIENDS.TXP", 11));
    EXPECT_EQ(FirstName(1, true), "Dan" + std::string(16, ' ')) << "record 4 in row 1, highlighted";
    EXPECT_FALSE(std::filesystem::exists(Home("QUERY.DAT")));
  });
  // F: Open The ClipBoard; Esc goes back to the database.
  Key("F", 1500 * kMs);
  PickLine(5);
  Check([&] {
    EXPECT_TRUE(TitleIs("CLPBOARD.DAT", 12));
    EXPECT_EQ(FirstName(2), "Cat" + std::string(16, ' '));
  });
  Key("Esc", 2000 * kMs);
  Check([&] { EXPECT_TRUE(TitleIs("FRIENDS.TXP", 11)); });
  Key("Esc", 2000 * kMs);
  Boot();
  EXPECT_EQ(ReadHome("TELROS.IFO"), "FRIENDS.TXP\r\n");
  EXPECT_EQ(NamesOf(ReadRecords("FRIENDS.TXP")), "Ann Young; Bob Adams; Cat Moss; Dan Hart; Eve Cole; ");
  const std::vector<PhoneRecord> clipboard = ReadRecords("CLPBOARD.DAT");
  EXPECT_EQ(NamesOf(clipboard), "Dan Hart; Cat Moss; Ann Young; ");
  ASSERT_EQ(clipboard.size(), 3u);
  EXPECT_EQ(clipboard[0].Raw(Field::kKey), "4        ");
  EXPECT_EQ(clipboard[2].Raw(Field::kKey), "1        ");
  EXPECT_EQ(clipboard[0].Value(Field::kCity), "Leeds");
}

TEST_F(PhoneListsScenario, SetTheLabelHeightThenPrintTheClipboardAsAListAndAsLabels) {
  std::vector<PhoneRecord> clipboard{testing::Named("Ann", "Young"), testing::Named("Bob", "Adams")};
  WriteRecords("CLPBOARD.DAT", clipboard);
  Start();
  StartPhoneBook();
  // M: the label height (value 8) set to 3 with Up from value 1, F1.
  Key("M", 1500 * kMs);
  Key("Up");
  Key("Alt-C");
  Type("3");
  Key("F1", 1500 * kMs);
  // F, Open The ClipBoard; P; L with No to the test labels and one label a record.
  Key("F", 1500 * kMs);
  PickLine(5);
  Key("P", 3000 * kMs);
  Check([&] { EXPECT_TRUE(TitleIs("CLPBOARD.DAT", 12)) << "the clipboard list drawn again"; });
  Key("L", 1500 * kMs);
  Key("N", 1000 * kMs);
  Key("Enter", 3000 * kMs);
  Key("Esc", 2000 * kMs);
  Key("Esc", 2000 * kMs);
  Boot();
  EXPECT_EQ(ReadHome("TELROS.CFG"), "2\r\n2400\r\nATDT\r\n;H1M1\r\nATH\r\n1\r\n66\r\n3\r\n");
  const std::string printed = Printed();
  EXPECT_EQ(printed.find(" \b\r\n\r\nTalvex SHELL - telaROSTER      PERSONAL.TXP"), 0u) << printed;
  EXPECT_NE(printed.find(" \bAnn Young" + std::string(30, ' ') + "Phone    Home: \r\n"), std::string::npos);
  EXPECT_NE(printed.find("Page 1 \r\n\r\n\r\n \b \bAnn Young\r\n\r\n\r\n \bBob Adams\r\n\r\n\r\n"),
            std::string::npos)
      << "labels of three lines after the list";
}

}  // namespace
}  // namespace txpc::phone
