// SPDX-License-Identifier: MIT
#include "place/divisions.hpp"

#include <array>

namespace yaoyuan::place {

namespace {

// Turns a country code and a GeoNames admin1 code into a Chinese division and a display name, and
// picks a civil time zone by country. ChineseDivision answers TW, HK and MO from single constants
// and searches kChina only for CN. DivisionName builds on that look-up and composes a code-based
// label when it yields nullptr. CivilZone is independent of the tables and looks at the country
// alone. The data is constexpr at namespace scope, so a returned Division pointer stays valid for
// the whole run and must not be freed.
struct CodedDivision {
  std::string_view code;  // GeoNames' admin1 code in cities500 (CN), checked against the
                          // division of each seat in the data: 13 Ürümqi, 14 Lhasa …
  Division division;
};

// GeoNames numbers China's divisions 01 … 33 without 17 and 27 (codes it no longer uses).
constexpr std::array<CodedDivision, 31> kChina = {{
    {"01", {"安徽", "安徽", "安徽省", "Anhui"}},
    {"02", {"浙江", "浙江", "浙江省", "Zhejiang"}},
    {"03", {"江西", "江西", "江西省", "Jiangxi"}},
    {"04", {"江苏", "江蘇", "江苏省", "Jiangsu"}},
    {"05", {"吉林", "吉林", "吉林省", "Jilin"}},
    {"06", {"青海", "青海", "青海省", "Qinghai"}},
    {"07", {"福建", "福建", "福建省", "Fujian"}},
    {"08", {"黑龙江", "黑龍江", "黑龙江省", "Heilongjiang"}},
    {"09", {"河南", "河南", "河南省", "Henan"}},
    {"10", {"河北", "河北", "河北省", "Hebei"}},
    // 10
    {"11", {"湖南", "湖南", "湖南省", "Hunan"}},
    {"12", {"湖北", "湖北", "湖北省", "Hubei"}},
    {"13", {"新疆", "新疆", "新疆维吾尔自治区", "Xinjiang"}},
    {"14", {"西藏", "西藏", "西藏自治区", "Tibet"}},
    {"15", {"甘肃", "甘肅", "甘肃省", "Gansu"}},
    {"16", {"广西", "廣西", "广西壮族自治区", "Guangxi"}},
    {"18", {"贵州", "貴州", "贵州省", "Guizhou"}},
    {"19", {"辽宁", "遼寧", "辽宁省", "Liaoning"}},
    {"20", {"内蒙古", "內蒙古", "内蒙古自治区", "Inner Mongolia"}},
    {"21", {"宁夏", "寧夏", "宁夏回族自治区", "Ningxia"}},
    // 20
    {"22", {"北京", "北京", "北京市", "Beijing"}},
    {"23", {"上海", "上海", "上海市", "Shanghai"}},
    {"24", {"山西", "山西", "山西省", "Shanxi"}},
    {"25", {"山东", "山東", "山东省", "Shandong"}},
    {"26", {"陕西", "陝西", "陕西省", "Shaanxi"}},
    {"28", {"天津", "天津", "天津市", "Tianjin"}},
    {"29", {"云南", "雲南", "云南省", "Yunnan"}},
    {"30", {"广东", "廣東", "广东省", "Guangdong"}},
    {"31", {"海南", "海南", "海南省", "Hainan"}},
    {"32", {"四川", "四川", "四川省", "Sichuan"}},
    // 30
    {"33", {"重庆", "重慶", "重庆市", "Chongqing"}},
}};

constexpr Division kTaiwan = {"台湾", "臺灣", "台湾", "Taiwan"};
constexpr Division kHongKong = {"香港", "香港", "香港特别行政区", "Hong Kong"};
constexpr Division kMacau = {"澳门", "澳門", "澳门特别行政区", "Macau"};

}  // namespace

const Division* ChineseDivision(std::string_view country, std::string_view admin1) {
  if (country == "TW") return &kTaiwan;
  if (country == "HK") return &kHongKong;
  if (country == "MO") return &kMacau;
  if (country != "CN") return nullptr;
  // Codes are compared as text, so the leading zero matters: "01" finds 安徽, "1" finds nothing.
  for (const CodedDivision& d : kChina) {
    if (d.code == admin1) return &d.division;
  }
  // DivisionName still labels such a place: CN with "17" becomes "CN-17".
  return nullptr;
}

std::string DivisionName(std::string_view country, std::string_view admin1, bool traditional) {
  if (const Division* d = ChineseDivision(country, admin1)) {
    return std::string(traditional ? d->hant : d->hans);
  }
  // "00" counts as no division, just like an empty code, so "SG" with "00" gives "SG" and not
  // "SG-00".
  if (admin1.empty() || admin1 == "00") return std::string(country);
  return std::string(country) + "-" + std::string(admin1);
}

std::string_view CivilZone(std::string_view country, std::string_view geonamesZone) {
  if (country == "CN") return "Asia/Shanghai";
  if (country == "TW") return "Asia/Taipei";
  if (country == "HK") return "Asia/Hong_Kong";
  if (country == "MO") return "Asia/Macau";
  // The result here is a view of the caller's own text, so that text must outlive it; the four
  // zones above are literals.
  return geonamesZone;
}

}  // namespace yaoyuan::place
