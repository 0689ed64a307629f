/*
 * Holds the fixed demo catalogue in namespace-scope vectors and answers lookups, answer entries,
 * pictures and HTML pages from it. The goods are built once at static initialisation by allGoods,
 * which appends generated seed packs after the hand-written goods. Lookups return pointers into
 * these vectors, which nothing here changes after they are built. Pictures are drawn on first
 * request, encoded as PNG with stb_image_write and cached by file name under a mutex. Every URL is
 * the caller's origin followed by one of the header's path constants.
 */
#include "demo/CatalogueData.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>

namespace demo {

// Looks up the exact key. A field sent empty and one not sent both give "".
std::string requestField(const Server::Request& r, const std::string& key) {
  auto it = r.fields.find(key);
  return it == r.fields.end() ? std::string() : it->second;
}

long long requestedPage(const Server::Request& r) {
  // Clamps to 1, so "0", "-3" and a missing page all ask for the first page.
  return std::max<long long>(1, sys::intValueOfText(requestField(r, "page")));
}

namespace {

// Fields in order: gc_id, gc_name, parent_id, image. Parent "0" marks the top level.
const std::vector<CatalogueClass> kClasses = {
    {"1", "粮油副食", "0", "class-1.png"},
    {"2", "酒水饮料", "0", "class-2.png"},
    {"3", "日用百货", "0", "class-3.png"},
    {"4", "农资农具", "0", "class-4.png"},
};

// parent_id links each subclass to its top-level class; goodsOfClass and subclassesOf use only
// that field.
const std::vector<CatalogueClass> kSubclasses = {
    {"11", "食用油", "1", "class-11.png"},   {"12", "大米面粉", "1", "class-12.png"},
    {"21", "白酒", "2", "class-21.png"},     {"22", "饮料", "2", "class-22.png"},
    {"31", "洗护用品", "3", "class-31.png"}, {"32", "纸品家清", "3", "class-32.png"},
    {"41", "化肥", "4", "class-41.png"},     {"42", "种子", "4", "class-42.png"},
};

// goods_commonid is 100000 plus the numeric id, so "4" gives "100004"; std::stoi throws on a
// non-numeric id. The picture name is "goods-<id>.png".
CatalogueGoods g(const char* id, const char* gc, const char* name, const char* jingle, const char* price,
                 const char* sales, const char* storage, const char* store, const char* storeName, int stars) {
  CatalogueGoods goods;
  goods.goods_id = id;
  goods.goods_commonid = std::to_string(100000 + std::stoi(id));
  goods.gc_id = gc;
  goods.goods_name = name;
  goods.goods_jingle = jingle;
  goods.goods_price = price;
  goods.goods_salenum = sales;
  goods.goods_storage = storage;
  goods.store_id = store;
  goods.store_name = storeName;
  goods.image = std::string("goods-") + id + ".png";
  goods.evaluation_good_star = stars;
  return goods;
}

// Vegetable and field seeds, two packs each, so that the seeds class fills three pages of the
// goods list (20 a page). Low sales keep them below the goods above in the recommended list.
std::vector<CatalogueGoods> seedGoods(int firstId) {
  static const char* const kCrops[] = {"白菜", "萝卜", "菠菜", "黄瓜",   "番茄",   "辣椒", "茄子",
                                       "豇豆", "南瓜", "冬瓜", "丝瓜",   "苦瓜",   "芹菜", "生菜",
                                       "香菜", "韭菜", "大葱", "胡萝卜", "甜玉米", "油菜", "花生"};
  std::vector<CatalogueGoods> out;
  int id = firstId;
  int n = 0;
  // 21 crops with two packs each make 42 goods with ids counting up from firstId (21..62 here),
  // all in class "42" from store "3". With the three seeds in allGoods, that class holds 45 goods,
  // which makes three pages of 20.
  for (const char* crop : kCrops) {
    for (int pack = 0; pack < 2; ++pack, ++id, ++n) {
      const std::string name = std::string(crop) + "种子" + (pack == 0 ? " 小包20g" : " 大包100g");
      // n/2 is the crop's index, so the price rises by 0.50 over seven crops and then starts
      // again. For example, 南瓜 (index 8, 8 % 7 = 1) costs 4.00 for the small pack and 12.50 for
      // the large one.
      const int cents = (pack == 0 ? 350 : 1200) + 50 * (n / 2 % 7);
      char price[16];
      // Formats cents as yuan with two decimals, matching the hand-written price texts.
      std::snprintf(price, sizeof price, "%d.%02d", cents / 100, cents % 100);
      const std::string idText = std::to_string(id);
      // Sales run from 10 to 51, all below the lowest hand-written sales (64), and stars cycle
      // through 3, 4 and 5.
      const std::string sales = std::to_string(10 + n);
      out.push_back(g(idText.c_str(), "42", name.c_str(), pack == 0 ? "发芽率高 家庭菜园" : "大田种植 产量稳定", price,
                      sales.c_str(), "500", "3", "田园直供", 3 + n % 3));
    }
  }
  return out;
}

std::vector<CatalogueGoods> allGoods() {
  // Arguments in order: id, class, name, jingle, price, sales, stock, store id, store name, stars.
  std::vector<CatalogueGoods> goods = {
      g("1", "11", "压榨花生油5L", "压榨一级 香味浓郁", "129.90", "356", "120", "1", "惠农便利店", 5),
      g("2", "11", "玉米胚芽油4L", "非转基因 健康烹饪", "69.80", "214", "80", "1", "惠农便利店", 4),
      g("3", "11", "农家菜籽油5L", "农家风味 炒菜更香", "79.00", "98", "60", "2", "乡村供销社", 4),
      g("4", "12", "东北长粒香大米10kg", "当季新米 软糯香甜", "59.90", "512", "200", "2", "乡村供销社", 5),
      g("5", "12", "中筋小麦粉5kg", "包子饺子 家用通用", "24.50", "287", "150", "1", "惠农便利店", 4),
      g("6", "12", "五常稻花香大米5kg", "产地直供 粒粒饱满", "88.00", "143", "90", "3", "田园直供", 5),
      g("7", "21", "清香二锅头500ml", "清香型 56度", "15.00", "631", "300", "2", "乡村供销社", 4),
      g("8", "21", "粮食陈酿白酒", "浓香型 42度 整箱12瓶", "216.00", "77", "40", "2", "乡村供销社", 3),
      g("9", "22", "草本凉茶310ml×24", "清热解暑 整箱装", "72.00", "402", "100", "1", "惠农便利店", 5),
      g("10", "22", "山泉饮用水550ml×24", "天然饮用水 整箱装", "28.80", "820", "500", "1", "惠农便利店", 5),
      g("11", "22", "调制牛奶245ml×12", "儿童早餐奶", "48.00", "265", "120", "3", "田园直供", 4),
      g("12", "31", "除菌香皂三块装", "除菌 清香", "13.90", "388", "260", "1", "惠农便利店", 4),
      g("13", "31", "柔顺洗发水750ml", "顺滑 去屑", "39.90", "176", "90", "1", "惠农便利店", 4),
      g("14", "32", "原木抽纸24包", "三层加厚 整提装", "45.00", "459", "140", "2", "乡村供销社", 5),
      g("15", "32", "浓缩洗衣粉3kg", "强效去污 低泡易漂", "29.90", "301", "180", "2", "乡村供销社", 3),
      g("16", "41", "复合肥料50kg", "氮磷钾15-15-15 通用型", "168.00", "95", "60", "3", "田园直供", 4),
      g("17", "41", "尿素40kg", "含氮46% 颗粒均匀", "112.00", "133", "80", "3", "田园直供", 4),
      g("18", "42", "玉米种子郑单958", "高产稳产 抗倒伏", "35.00", "248", "400", "3", "田园直供", 5),
      g("19", "42", "小麦种子济麦22", "优质强筋 每袋25kg", "95.00", "64", "120", "3", "田园直供", 4),
      g("20", "42", "西瓜种子早佳8424", "早熟 皮薄 每包10g", "12.50", "189", "600", "3", "田园直供", 3),
  };
  // Seed ids continue right after the last hand-written id "20", so ids stay unique.
  for (auto& seed : seedGoods(21)) goods.push_back(std::move(seed));
  return goods;
}

// Built once; findCatalogueGoods, goodsOfClass and goodsMatching hand out pointers into it.
const std::vector<CatalogueGoods> kGoods = allGoods();

const std::vector<CatalogueBanner> kBanners = {
    {"1", "banner-1.png"},
    {"2", "banner-2.png"},
    {"3", "banner-3.png"},
};

// Ids of hand-written goods, returned unchanged by demoFavouriteGoodsIds and
// demoFootprintGoodsIds.
const std::vector<std::string> kFavourites = {"4", "9", "14", "16", "18"};
const std::vector<std::string> kFootprints = {"1", "4", "7", "10", "12", "18", "20"};

// A 32-bit FNV-1a hash; picks a picture's colours from its name.
uint32_t hashOf(std::string_view text) {
  uint32_t h = 2166136261u;
  // Bytes are read as unsigned char, so UTF-8 bytes above 127 hash the same wherever char is
  // signed.
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// Callback for stbi_write_png_to_func: context is the std::string being filled, and each chunk is
// appended in order.
void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// A small picture: two colours from the name's hash, a diagonal band and a frame.
std::string makePicture(std::string_view file) {
  // Banners are wide (96×40); every other picture is square (48×48).
  const bool banner = file.rfind("banner-", 0) == 0;
  const int w = banner ? 96 : 48;
  const int h = banner ? 40 : 48;
  const uint32_t hash = hashOf(file);
  // Each channel takes 7 bits of the hash plus 80, so the base colour stays within 80..207.
  const uint8_t base[3] = {static_cast<uint8_t>(80 + (hash & 0x7f)), static_cast<uint8_t>(80 + ((hash >> 8) & 0x7f)),
                           static_cast<uint8_t>(80 + ((hash >> 16) & 0x7f))};
  std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 3));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &pixels[static_cast<size_t>((y * w + x) * 3)];
      // A white border two pixels thick.
      const bool frame = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
      // Stripes run diagonally: along x+y, 6 of every 18 pixels belong to the band.
      const bool band = ((x + y) / 6) % 3 == 0;
      for (int c = 0; c < 3; ++c) {
        // Band pixels are 255 - base/2, a lighter tint in the range 152..215.
        p[c] = frame ? 255 : band ? static_cast<uint8_t>(255 - base[c] / 2) : base[c];
      }
    }
  }
  std::string png;
  // Three channels, with rows of w*3 bytes and no padding.
  stbi_write_png_to_func(appendBytes, &png, w, h, 3, pixels.data(), w * 3);
  return png;
}

}  // namespace

const std::vector<CatalogueClass>& catalogueClasses() { return kClasses; }
const std::vector<CatalogueClass>& catalogueSubclasses() { return kSubclasses; }

// Keeps kSubclasses order. An unknown parent gives an empty list.
std::vector<const CatalogueClass*> subclassesOf(std::string_view parentId) {
  std::vector<const CatalogueClass*> out;
  for (const auto& c : kSubclasses) {
    if (c.parent_id == parentId) out.push_back(&c);
  }
  return out;
}

const CatalogueClass* findCatalogueClass(std::string_view gcId) {
  // Top-level classes are searched first. The ids in the two lists are all distinct, so the search
  // order does not change the result.
  for (const auto* list : {&kClasses, &kSubclasses}) {
    for (const auto& c : *list) {
      if (c.gc_id == gcId) return &c;
    }
  }
  return nullptr;
}

const std::vector<CatalogueGoods>& catalogueGoods() { return kGoods; }

const CatalogueGoods* findCatalogueGoods(std::string_view goodsId) {
  for (const auto& goods : kGoods) {
    if (goods.goods_id == goodsId) return &goods;
  }
  return nullptr;
}

std::vector<const CatalogueGoods*> goodsOfClass(std::string_view gcId) {
  std::vector<const CatalogueGoods*> out;
  // An unknown class id gives no goods.
  const CatalogueClass* cls = findCatalogueClass(gcId);
  if (!cls) return out;
  for (const auto& goods : kGoods) {
    const CatalogueClass* sub = findCatalogueClass(goods.gc_id);
    // The first test catches a second-level id directly. The second catches a top-level id through
    // the parent of the goods' subclass, so "4" collects the goods of "41" and "42".
    if (goods.gc_id == gcId || (sub && sub->parent_id == gcId)) out.push_back(&goods);
  }
  return out;
}

std::vector<const CatalogueGoods*> goodsMatching(std::string_view keyword) {
  std::vector<const CatalogueGoods*> out;
  for (const auto& goods : kGoods) {
    // An empty keyword matches every goods. The search covers the name and the jingle, byte by
    // byte.
    if (keyword.empty() || goods.goods_name.find(keyword) != std::string::npos ||
        goods.goods_jingle.find(keyword) != std::string::npos) {
      out.push_back(&goods);
    }
  }
  return out;
}

const std::vector<CatalogueBanner>& catalogueBanners() { return kBanners; }
const std::vector<std::string>& demoFavouriteGoodsIds() { return kFavourites; }
const std::vector<std::string>& demoFootprintGoodsIds() { return kFootprints; }

std::string cataloguePictureUrl(const std::string& origin, const std::string& file) {
  // The origin has no trailing "/" and the path starts with one, giving for example origin +
  // "/demo/images/goods-1.png".
  return origin + kCataloguePicturePath + file;
}

std::vector<std::string> cataloguePictureFiles() {
  std::vector<std::string> files;
  for (const auto& c : kClasses) files.push_back(c.image);
  for (const auto& c : kSubclasses) files.push_back(c.image);
  for (const auto& goods : kGoods) files.push_back(goods.image);
  for (const auto& b : kBanners) files.push_back(b.image);
  return files;
}

std::string cataloguePicturePng(std::string_view file) {
  static std::mutex mutex;
  static std::map<std::string, std::string, std::less<>> cache;
  // The known names are rebuilt on each call and checked before locking. Unknown names therefore
  // never enter the cache, which holds at most one entry per catalogue picture.
  const auto files = cataloguePictureFiles();
  if (std::find(files.begin(), files.end(), file) == files.end()) return {};
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(file);
  // Each file is drawn at most once; later calls copy the cached bytes.
  if (it == cache.end()) it = cache.emplace(std::string(file), makePicture(file)).first;
  return it->second;
}

Value goodsEntry(const CatalogueGoods& goods, const std::string& origin) {
  return Value{{"gc_id", goods.gc_id},
               {"goods_id", goods.goods_id},
               {"goods_commonid", goods.goods_commonid},
               {"goods_name", goods.goods_name},
               {"goods_image", cataloguePictureUrl(origin, goods.image)},
               {"goods_jingle", goods.goods_jingle},
               {"goods_price", goods.goods_price},
               {"goods_salenum", goods.goods_salenum},
               {"goods_storage", goods.goods_storage},
               {"store_id", goods.store_id},
               {"store_name", goods.store_name},
               {"evaluation_good_star", std::to_string(goods.evaluation_good_star)}};
}

Value classEntry(const CatalogueClass& cls, const std::string& origin) {
  return Value{{"gc_id", cls.gc_id}, {"gc_name", cls.gc_name}, {"gc_image", cataloguePictureUrl(origin, cls.image)}};
}

Value bannerEntry(const CatalogueBanner& banner, const std::string& origin) {
  return Value{{"adv_id", banner.adv_id}, {"adv_image", cataloguePictureUrl(origin, banner.image)}};
}

std::string detailPageUrl(const CatalogueGoods& goods, const std::string& origin, const std::string& key) {
  // For example, goods "4" with key "K" gives
  // <origin>/demo/goods/detail?goods_id=4&super_key=1&key=K. An empty key leaves out "&key="
  // entirely.
  return origin + kDetailPagePath + "?goods_id=" + goods.goods_id + "&super_key=1" + (key.empty() ? "" : "&key=" + key);
}

std::string detailPageAddressWithoutScheme(const CatalogueGoods& goods, const std::string& origin,
                                           const std::string& key) {
  std::string url = detailPageUrl(goods, origin, key);
  const std::string scheme = "http://";
  if (url.rfind(scheme, 0) == 0) url.erase(0, scheme.size());
  return url;
}

std::string buyNowUrl(const CatalogueGoods& goods, const std::string& origin, int quantity) {
  // Carries neither super_key nor key, unlike the detail page address.
  return origin + kBuyNowPath + "?goods_id=" + goods.goods_id + "&goods_num=" + std::to_string(quantity);
}

std::string detailPageHtml(const CatalogueGoods& goods, const std::string& origin, const GoodsPageAccount* account) {
  // The params link keeps super_key but carries no account key.
  const std::string params = origin + kParamsPagePath + "?goods_id=" + goods.goods_id + "&super_key=1";
  // For an account: the outcome of the last add above the goods, and the add links.
  std::string note, adds;
  if (account) {
    // The note is placed first in the body, above the picture.
    if (!account->note.empty()) note = "<p>" + account->note + "</p>\n";
    const std::string query = "?goods_id=" + goods.goods_id;
    const std::string marks = "&super_key=1&key=" + account->key;
    // The cart link carries the serial passed in account->cartLink, which cartAddPage uses to add
    // only once per served page.
    adds = "<a href=\"" + origin + kCartAddPath + query + "&goods_num=1" + marks +
           "&n=" + std::to_string(account->cartLink) + "\">加入购物车</a>\n<a href=\"" + origin + kFavouriteAddPath +
           query + marks + "\">加入收藏</a>\n";
  }
  // Without an account, the page has only the params link and two buy-now links, for one piece and
  // for two.
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + goods.goods_name +
         "</title></head>\n<body>\n" + note + "<img src=\"" + cataloguePictureUrl(origin, goods.image) + "\" alt=\"" +
         goods.goods_name + "\">\n<h1>" + goods.goods_name + "</h1>\n<p>" + goods.goods_jingle + "</p>\n<p>¥" +
         goods.goods_price + "</p>\n<p>销量:" + goods.goods_salenum + "</p>\n<p>" + goods.store_name +
         "</p>\n<a href=\"" + params + "\">规格参数</a>\n" + adds + "<a href=\"" + buyNowUrl(goods, origin, 1) +
         "\">立即购买</a>\n<a href=\"" + buyNowUrl(goods, origin, 2) + "\">买两件</a>\n</body></html>\n";
}

std::string paramsPageHtml(const CatalogueGoods& goods, const std::string& origin) {
  // Shows the stock text and a single one-piece buy-now link.
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>规格参数</title></head>\n<body>\n<h1>" +
         goods.goods_name + "</h1>\n<p>库存:" + goods.goods_storage + "</p>\n<p>" + goods.goods_jingle +
         "</p>\n<a href=\"" + buyNowUrl(goods, origin, 1) + "\">立即购买</a>\n</body></html>\n";
}

}  // namespace demo
