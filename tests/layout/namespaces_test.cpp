// Each top folder has its namespace, so a qualified name tells where its file is.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The namespace of each folder's sources; a subsystem's screens share their logic's namespace.
// testing/ keeps "shoptest": "testing" is GoogleTest's.
struct FolderNamespace {
  const char* folder;
  const char* ns;
};
constexpr FolderNamespace kFolders[] = {
    {"platform/foundation", "sys"},
    {"platform/net", "sys"},
    {"platform/ui", "ui"},
    {"platform/graphics", "ui"},
    {"platform/services", "svc"},
    {"logic/core", "core"},
    {"logic/catalogue", "catalogue"},
    {"logic/shopping", "shopping"},
    {"logic/account", "account"},
    {"screenparts", "screenparts"},
    {"shell", "shell"},
    {"regionpicker", "regionpicker"},
    {"catalogue", "catalogue"},
    {"shopping", "shopping"},
    {"account", "account"},
    {"demo", "demo"},
    {"app", "app"},
    {"testing", "shoptest"},
};

// The text with comments, string and character literals blanked out.
std::string codeOnly(const std::string& s) {
  std::string out = s;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') out[i++] = ' ';
    } else if (s.compare(i, 2, "/*") == 0) {
      const size_t end = s.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? s.size() : end + 2;
      for (; i < stop; ++i)
        if (s[i] != '\n') out[i] = ' ';
      --i;
    } else if (s.compare(i, 2, "R\"") == 0) {
      const size_t open = s.find('(', i);
      const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      const size_t end = s.find(close, open);
      const size_t stop = end == std::string::npos ? s.size() : end + close.size();
      for (; i < stop; ++i)
        if (s[i] != '\n') out[i] = ' ';
      --i;
    } else if (s[i] == '"' || s[i] == '\'') {
      const char q = s[i];
      out[i++] = ' ';
      for (; i < s.size() && s[i] != q; ++i) {
        if (s[i] == '\\') out[i++] = ' ';
        if (i < s.size() && s[i] != '\n') out[i] = ' ';
      }
      if (i < s.size()) out[i] = ' ';
    }
  }
  return out;
}

bool isIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// True when a namespace body only declares names of another namespace ahead of use.
bool onlyForwardDeclarations(const std::string& body) {
  std::istringstream in(body);
  std::string statement;
  while (std::getline(in, statement, ';')) {
    std::istringstream words(statement);
    std::string first, second, third;
    words >> first >> second >> third;
    if (first.empty()) continue;
    if (first == "enum" && second == "class") continue;
    if ((first == "class" || first == "struct") && third.empty()) continue;
    return false;
  }
  return true;
}

// The named namespaces a file opens at file scope with more than forward declarations in them.
std::vector<std::string> definingNamespaces(const std::string& text) {
  const std::string code = codeOnly(text);
  std::vector<std::string> found;
  int depth = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '{') ++depth;
    if (code[i] == '}') --depth;
    if (depth != 0 || code.compare(i, 9, "namespace") != 0 || (i > 0 && isIdent(code[i - 1])) || isIdent(code[i + 9]))
      continue;
    const size_t brace = code.find_first_of("{;=", i + 9);
    if (brace == std::string::npos || code[brace] != '{') continue;
    std::string name = code.substr(i + 9, brace - i - 9);
    name.erase(
        std::remove_if(name.begin(), name.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
        name.end());
    int inner = 1;
    size_t end = brace + 1;
    for (; end < code.size() && inner > 0; ++end) {
      if (code[end] == '{') ++inner;
      if (code[end] == '}') --inner;
    }
    const std::string body = code.substr(brace + 1, end - brace - 2);
    if (!name.empty() && !onlyForwardDeclarations(body)) found.push_back(name);
    i = end - 1;
  }
  return found;
}

TEST(Layout, NamespacesFollowFolders) {
  const fs::path root = SHOP_SOURCE_DIR;
  std::vector<std::string> wrong;
  for (const auto& [folder, ns] : kFolders) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const auto rel = fs::relative(entry.path(), root).generic_string();
      // A deeper folder of the table has its own row.
      bool deeper = false;
      for (const auto& other : kFolders)
        if (std::string(other.folder).size() > std::string(folder).size() &&
            rel.rfind(std::string(other.folder) + "/", 0) == 0)
          deeper = true;
      if (deeper) continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      for (const auto& name : definingNamespaces(text.str())) {
        if (name != ns && name.rfind(std::string(ns) + "::", 0) != 0)
          wrong.push_back(rel + ": namespace " + name + " (the folder's is " + ns + ")");
      }
    }
  }
  std::string list;
  for (const auto& w : wrong) list += "\n  " + w;
  EXPECT_TRUE(wrong.empty()) << "sources outside their folder's namespace:" << list;
}

TEST(Layout, NamespaceScanTellsDefinitionsFromForwardDeclarations) {
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"namespace ui {\nclass View;\nstruct Rect;\n}\nnamespace shell {\nclass A {};\n}\n", {"shell"}},
      {"namespace core {\nenum class Kind : int;\n}\n", {}},
      {"namespace a {\nnamespace {\nint x;\n}\n}  // namespace a\nnamespace b::c {\nvoid f();\n}\n", {"a", "b::c"}},
      {"// namespace fake {\nconst char* s = \"namespace fake {\";\nnamespace {\nint y;\n}\n", {}},
      {"namespace fs = std::filesystem;\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(definingNamespaces(c.text), c.expected) << c.text;
}

}  // namespace
