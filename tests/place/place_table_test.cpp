// SPDX-License-Identifier: MIT
// The place table: births' places found by any of their names, Beijing time for China, the
// ambiguous and the unknown refused with help, and the committed table what its generator
// makes of the GeoNames data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "place/place_table.hpp"

namespace yaoyuan::place {
namespace {

// Root of the source tree, set by the build. The committed table and the generator's inputs are
// all reached from it, so the tests do not depend on the working directory.
const std::filesystem::path kSource = YAOYUAN_SOURCE_DIR;

// Binary mode keeps the bytes as they are on disk, since the caller compares whole files. A file
// that cannot be opened gives an empty string and no error, so a caller must check for that
// itself.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Opens the committed table once for all tests of the suite. They share it through a const
// reference, so none can change what another sees.
class PlaceTableTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    // Open hands over an owning pointer. release() moves that ownership to the static raw pointer,
    // which TearDownTestSuite deletes. On failure the pointer is null and `why` holds the reason.
    table_ = PlaceTable::Open((kSource / "src/place/tables/places.tsv").string(), why).release();
    ASSERT_NE(table_, nullptr) << why;
  }
  static void TearDownTestSuite() {
    delete table_;
    table_ = nullptr;
  }
  static const PlaceTable& Table() { return *table_; }

 private:
  static PlaceTable* table_;
};
PlaceTable* PlaceTableTest::table_ = nullptr;

struct KnownPlace {
  const char* query;
  double longitude;  // degrees east, to 0.01 (atlases: Ürümqi 87°36′E, Kashgar 75°59′E …)
  const char* zone;
  const char* division;
  const char* country;
};

// The same place must come back for either script, with or without 市, and whatever the accents,
// case, doubled spaces or apostrophe. The suffix can also decide: 长沙市 is the city at 112.97, 長沙縣
// the county seat at 113.09. A bare Springfield gives the one in US-IL, and a qualifier picks
// another.
TEST_F(PlaceTableTest, FindsPlacesByAnyOfTheirNames) {
  const KnownPlace kPlaces[] = {
      {"乌鲁木齐", 87.60, "Asia/Shanghai", "新疆", "CN"},
      {"烏魯木齊", 87.60, "Asia/Shanghai", "新疆", "CN"},
      {"乌鲁木齐市", 87.60, "Asia/Shanghai", "新疆", "CN"},
      {"Ürümqi", 87.60, "Asia/Shanghai", "新疆", "CN"},
      {"Urumqi", 87.60, "Asia/Shanghai", "新疆", "CN"},
      {"URUMQI", 87.60, "Asia/Shanghai", "新疆", "CN"},
      {"喀什", 75.99, "Asia/Shanghai", "新疆", "CN"},
      {"Kashgar", 75.99, "Asia/Shanghai", "新疆", "CN"},
      {"拉萨", 91.10, "Asia/Shanghai", "西藏", "CN"},
      {"拉薩", 91.10, "Asia/Shanghai", "西藏", "CN"},
      {"浦东", 121.50, "Asia/Shanghai", "上海", "CN"},
      {"漠河", 122.53, "Asia/Shanghai", "黑龙江", "CN"},
      {"三亚", 109.51, "Asia/Shanghai", "海南", "CN"},
      {"三亞市", 109.51, "Asia/Shanghai", "海南", "CN"},
      {"台北", 121.53, "Asia/Taipei", "台湾", "TW"},
      {"臺北", 121.53, "Asia/Taipei", "台湾", "TW"},
      {"臺北市", 121.53, "Asia/Taipei", "台湾", "TW"},
      {"Taipei", 121.53, "Asia/Taipei", "台湾", "TW"},
      {"香港", 114.17, "Asia/Hong_Kong", "香港", "HK"},
      {"澳門", 113.55, "Asia/Macau", "澳门", "MO"},
      {"澳门", 113.55, "Asia/Macau", "澳门", "MO"},
      {"New York", -74.01, "America/New_York", "US-NY", "US"},
      {"new  york", -74.01, "America/New_York", "US-NY", "US"},
      {"London", -0.13, "Europe/London", "GB-ENG", "GB"},
      {"Springfield", -89.64, "America/Chicago", "US-IL", "US"},
      {"Springfield, US-MO", -93.30, "America/Chicago", "US-MO", "US"},
      {"Xi'an", 108.93, "Asia/Shanghai", "陕西", "CN"},
      // The city of Changsha, and the seat of Changsha County (Xingsha, east of the city).
      {"长沙", 112.97, "Asia/Shanghai", "湖南", "CN"},
      {"长沙市", 112.97, "Asia/Shanghai", "湖南", "CN"},
      {"長沙縣", 113.09, "Asia/Shanghai", "湖南", "CN"},
      {"Xian", 108.93, "Asia/Shanghai", "陕西", "CN"},
  };
  for (const KnownPlace& k : kPlaces) {
    const PlaceFound found = Table().Find(k.query);
    ASSERT_TRUE(found.place) << k.query << ": " << found.message;
    // An expected value rounded to 0.01 may be off by 0.005, and the extra 0.0001 absorbs
    // floating-point error. For 87.60, about 87.5949 to 87.6051 passes.
    EXPECT_NEAR(found.place->longitude, k.longitude, 0.0051) << k.query;
    EXPECT_EQ(found.place->zone, k.zone) << k.query;
    EXPECT_EQ(found.place->division, k.division) << k.query;
    EXPECT_EQ(found.place->country, k.country) << k.query;
  }
}

TEST_F(PlaceTableTest, XinjiangKeepsGeoNamesLocalZoneBesideBeijingTime) {
  const PlaceFound found = Table().Find("乌鲁木齐");
  ASSERT_TRUE(found.place) << found.message;
  // The two zones must stay separate fields: Asia/Urumqi is two hours behind Asia/Shanghai, so
  // mixing them up would shift a birth time by that much.
  EXPECT_EQ(found.place->geonamesZone, "Asia/Urumqi");
  EXPECT_EQ(found.place->zone, "Asia/Shanghai");
  EXPECT_EQ(found.place->geonamesId, 1529102);
  EXPECT_EQ(found.place->ShownName(false), "乌鲁木齐");
  EXPECT_EQ(found.place->ShownName(true), "烏魯木齊");
}

TEST_F(PlaceTableTest, RefusesANameSeveralSeatsShareAndTakesItQualified) {
  const PlaceFound found = Table().Find("城关");
  // The message dereferences the place only when the assertion fails, which is when a place is
  // present.
  ASSERT_FALSE(found.place) << found.place->division;
  ASSERT_GE(found.candidates.size(), 2u) << found.message;
  EXPECT_NE(found.message.find("same rank"), std::string::npos) << found.message;
  for (const Place& candidate : found.candidates) {
    // Qualifies the name with the candidate's own division, so a division of 西藏 gives "城关区, 西藏".
    const std::string qualified = "城关区, " + candidate.division;
    const PlaceFound picked = Table().Find(qualified);
    // Two of one division would stay ambiguous; the ones that resolve resolve to themselves.
    if (picked.place) {
      // Compared by id, because the candidates share their name and only the id tells them apart.
      EXPECT_EQ(picked.place->geonamesId, candidate.geonamesId) << qualified;
    }
  }
}

TEST_F(PlaceTableTest, QualifiesByDivisionInAnyOfItsNamesOrByCountry) {
  struct Case {
    const char* query;
    const char* division;
  };
  // Covers a qualifier after an ASCII or a full-width comma, and one that is a country: "London,
  // CA" must land in division CA-08.
  for (const Case& c : {Case{"Springfield, US-OH", "US-OH"}, Case{"Springfield，US-KY", "US-KY"},
                        Case{"London, CA", "CA-08"}, Case{"London, US-KY", "US-KY"}}) {
    const PlaceFound found = Table().Find(c.query);
    ASSERT_TRUE(found.place) << c.query << ": " << found.message;
    EXPECT_EQ(found.place->division, c.division) << c.query;
  }
  // A division with no place of that name: refused, with the places of that name.
  const PlaceFound none = Table().Find("拉萨, 新疆");
  // 拉萨 alone is found, in 西藏, so it is the qualifier that causes this refusal.
  EXPECT_FALSE(none.place);
  EXPECT_FALSE(none.candidates.empty()) << none.message;
}

TEST_F(PlaceTableTest, SuggestsTheClosestNamesForAnUnknownOne) {
  struct Case {
    const char* query;
    const char* suggestion;  // among the names offered
  };
  // The slips are an extra letter, a missing last character, a doubled letter and two swapped
  // letters. The offer carries the table's spelling, so "Urumqui" must bring up "Ürümqi" with its
  // accents.
  for (const Case& c : {Case{"Urumqui", "Ürümqi"}, Case{"乌鲁木", "乌鲁木齐"},
                        Case{"Kashgarr", "Kashgar"}, Case{"Lahsa", "Lhasa"}}) {
    const PlaceFound found = Table().Find(c.query);
    ASSERT_FALSE(found.place) << c.query;
    std::string offered;
    // Joined into one text so that a failure shows the whole offer. The suggestion may stand
    // anywhere in it.
    for (const std::string& s : found.closest) offered += s + "; ";
    EXPECT_NE(offered.find(c.suggestion), std::string::npos) << c.query << " offered " << offered;
  }
}

TEST_F(PlaceTableTest, RefusesAHugeNameBeforeLookingAtIt) {
  // 1,048,576 bytes. The empty `closest` list below shows that no suggestions were made for it,
  // and the message must state the limit.
  const std::string huge(1 << 20, 'a');
  const PlaceFound found = Table().Find(huge);
  EXPECT_FALSE(found.place);
  EXPECT_TRUE(found.closest.empty());
  EXPECT_NE(found.message.find("at most"), std::string::npos) << found.message;
  EXPECT_TRUE(Table().Search(huge, 10).empty());
  // An empty name, a lone separator, bytes that never occur in UTF-8, and a division without a
  // name.
  for (const char* bad : {"", " , ", "\xff\xfe", ",新疆"}) {
    EXPECT_FALSE(Table().Find(bad).place) << bad;
  }
}

TEST_F(PlaceTableTest, SearchListsTheNamedPlacesThenThoseWhoseNameGoesOn) {
  const std::vector<Place> found = Table().Search("乌鲁", 5);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.front().geonamesId, 1529102) << found.front().spelling;
  EXPECT_LE(found.size(), 5u);
  const std::vector<Place> springfields = Table().Search("Springfield", 100);
  ASSERT_GT(springfields.size(), 5u);
  EXPECT_EQ(springfields.front().division, "US-IL");
  // Ranks may repeat but never fall along the list, so a smaller rank comes first.
  for (std::size_t i = 1; i < springfields.size(); ++i) {
    EXPECT_LE(springfields[i - 1].rank, springfields[i].rank) << i;
  }
}

TEST(PlaceTableFile, IsWhatTheGeneratorMakesOfTheGeoNamesData) {
  const std::filesystem::path generator =
      std::filesystem::path(YAOYUAN_BINARY_DIR) / "tools" / "gen_place_table";
  ASSERT_TRUE(std::filesystem::exists(generator)) << generator;
  // mkdtemp replaces the six X's in place, so the string must be writable and afterwards holds the
  // real directory name.
  std::string pattern = (std::filesystem::temp_directory_path() / "places_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path out = std::filesystem::path(pattern) / "places.tsv";
  // Unpacks the data into the generator's standard input, passes the two character tables as
  // arguments and sends its output to the temporary file. The quotes keep paths with spaces whole.
  const std::string command = "xz -dc '" + (kSource / "data/geonames/cities500.txt.xz").string() +
                              "' | '" + generator.string() + "' '" +
                              (kSource / "data/opencc/TSCharacters.txt").string() + "' '" +
                              (kSource / "data/opencc/STCharacters.txt").string() + "' > '" +
                              out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string made = ReadFile(out);
  // Needed because ReadFile gives an empty string for an unreadable file: two such files would
  // compare equal.
  EXPECT_FALSE(made.empty());
  // A plain comparison under EXPECT_TRUE keeps a mismatch from printing both tables in full.
  EXPECT_TRUE(made == ReadFile(kSource / "src/place/tables/places.tsv"))
      << "src/place/tables/places.tsv differs from what tools/gen_place_table makes; run it";
  std::filesystem::remove_all(pattern);
}

TEST(PlaceTableFile, RefusesAFileThatIsNoPlaceTable) {
  std::string why;
  // An existing file of another format and a missing file must both give null, each with its own
  // reason.
  EXPECT_EQ(PlaceTable::Open((kSource / "data/opencc/TSCharacters.txt").string(), why), nullptr);
  EXPECT_NE(why.find("not a place table"), std::string::npos) << why;
  EXPECT_EQ(PlaceTable::Open("/nonexistent/places.tsv", why), nullptr);
  EXPECT_NE(why.find("cannot open"), std::string::npos) << why;
}

}  // namespace
}  // namespace yaoyuan::place
