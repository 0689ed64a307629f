// Each top folder has its namespace, so a qualified name tells where its file is: every source
// sits in a folder of the table below, defines things only in that folder's namespace, and
// nothing at global scope.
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

// Folders of no layer: the tests and the benchmarks.
constexpr const char* kNoLayer[] = {"tests", "bench"};

// The row of the table for a file (a path below the root), the deepest that holds it; null for
// none.
const FolderNamespace* rowOf(const std::string& rel) {
  const FolderNamespace* row = nullptr;
  for (const auto& r : kFolders)
    if (rel.rfind(std::string(r.folder) + "/", 0) == 0 &&
        (!row || std::string(r.folder).size() > std::string(row->folder).size()))
      row = &r;
  return row;
}

// Every .h and .cpp below the root, as paths below it, but those of the folders of no layer, of
// hidden folders and of build trees.
std::vector<std::string> sourceFiles(const fs::path& root) {
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& path = it->path();
    const auto rel = fs::relative(path, root).generic_string();
    if (it->is_directory()) {
      const bool noLayer =
          std::any_of(std::begin(kNoLayer), std::end(kNoLayer), [&](const char* f) { return rel == f; });
      if (noLayer || path.filename().string().front() == '.' || fs::exists(path / "CMakeCache.txt"))
        it.disable_recursion_pending();
      continue;
    }
    const auto ext = path.extension();
    if (it->is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(rel);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The lines, each on a line of its own, indented.
std::string listed(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += "\n  " + line;
  return text;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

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
      const std::string close = std::string(")").append(s, i + 2, open - i - 2).append("\"");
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

// A name declared ahead of use, with no body: "class X", "struct X", "union X", "enum class X : int".
bool isForwardDeclaration(const std::string& statement) {
  if (statement.find('{') != std::string::npos) return false;
  std::istringstream words(statement);
  std::string first, second, third, fourth;
  words >> first >> second >> third >> fourth;
  if (first == "class" || first == "struct" || first == "union") return third.empty();
  if (first == "enum") return (second == "class" || second == "struct") && (fourth.empty() || fourth == ":");
  return false;
}

// True when a namespace body only declares names of another namespace ahead of use.
bool onlyForwardDeclarations(const std::string& body) {
  std::istringstream in(body);
  std::string statement;
  while (std::getline(in, statement, ';')) {
    if (statement.find_first_not_of(" \t\n") == std::string::npos) continue;
    if (!isForwardDeclaration(statement)) return false;
  }
  return true;
}

// The start of a named or unnamed namespace block at `i` ("namespace a::b {"): the position of
// its brace, or npos.
size_t namespaceBrace(const std::string& code, size_t i) {
  if (code.compare(i, 9, "namespace") != 0 || (i > 0 && isIdent(code[i - 1])) || isIdent(code[i + 9]))
    return std::string::npos;
  const size_t brace = code.find_first_of("{;=", i + 9);
  return brace != std::string::npos && code[brace] == '{' ? brace : std::string::npos;
}

// The position just after the block whose opening brace is at `brace`.
size_t blockEnd(const std::string& code, size_t brace) {
  int inner = 1;
  size_t end = brace + 1;
  for (; end < code.size() && inner > 0; ++end) {
    if (code[end] == '{') ++inner;
    if (code[end] == '}') --inner;
  }
  return end;
}

// The named namespaces a file opens at file scope with more than forward declarations in them.
std::vector<std::string> definingNamespaces(const std::string& text) {
  const std::string code = codeOnly(text);
  std::vector<std::string> found;
  int depth = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '{') ++depth;
    if (code[i] == '}') --depth;
    const size_t brace = depth == 0 ? namespaceBrace(code, i) : std::string::npos;
    if (brace == std::string::npos) continue;
    std::string name = code.substr(i + 9, brace - i - 9);
    name.erase(
        std::remove_if(name.begin(), name.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
        name.end());
    const size_t end = blockEnd(code, brace);
    const std::string body = code.substr(brace + 1, end - brace - 2);
    if (!name.empty() && !onlyForwardDeclarations(body)) found.push_back(name);
    i = end - 1;
  }
  return found;
}

// The statements a file makes at global scope, outside every namespace, with blanks folded and
// bodies shown as "{...}"; preprocessor lines are none.
std::vector<std::string> globalStatements(const std::string& text) {
  std::string code = codeOnly(text);
  for (size_t line = 0; line < code.size();) {
    size_t end = code.find('\n', line);
    if (end == std::string::npos) end = code.size();
    const size_t first = code.find_first_not_of(" \t", line);
    bool directive = first < end && code[first] == '#';
    while (directive && line < code.size()) {
      end = code.find('\n', line);
      if (end == std::string::npos) end = code.size();
      const size_t last = code.find_last_not_of(" \t", end == 0 ? 0 : end - 1);
      const bool continued = last != std::string::npos && last >= line && code[last] == '\\';
      std::fill(code.begin() + static_cast<std::ptrdiff_t>(line), code.begin() + static_cast<std::ptrdiff_t>(end), ' ');
      line = end + 1;
      if (!continued) break;
    }
    if (!directive) line = end + 1;
  }
  std::vector<std::string> found;
  std::string statement;
  const auto finish = [&] {
    std::istringstream words(statement);
    std::string word, folded;
    while (words >> word) folded += (folded.empty() ? "" : " ") + word;
    if (!folded.empty()) found.push_back(folded);
    statement.clear();
  };
  for (size_t i = 0; i < code.size(); ++i) {
    if (const size_t brace = namespaceBrace(code, i); brace != std::string::npos) {
      finish();
      i = blockEnd(code, brace) - 1;
    } else if (code[i] == '{') {
      statement += " {...}";
      i = blockEnd(code, i) - 1;
      // A body ends a definition of a function; a class or an initialiser goes on to its ';'.
      const size_t next = code.find_first_not_of(" \t\n", i + 1);
      if (next == std::string::npos || code[next] != ';') finish();
    } else if (code[i] == ';') {
      finish();
    } else {
      statement += code[i];
    }
  }
  finish();
  return found;
}

// What may stand at global scope: a forward declaration, an alias and the program's main.
bool allowedAtGlobalScope(const std::string& statement) {
  if (statement.rfind("int main(", 0) == 0) return true;
  if (isForwardDeclaration(statement)) return true;
  if (statement.find('{') != std::string::npos) return false;  // a body: a definition
  std::istringstream words(statement);
  std::string first, second, third;
  words >> first >> second >> third;
  return (first == "using" || first == "namespace") && third == "=";
}

TEST(Layout, EverySourceIsInAFolderOfTheTable) {
  std::vector<std::string> outside;
  for (const auto& rel : sourceFiles(SHOP_SOURCE_DIR))
    if (!rowOf(rel)) outside.push_back(rel);
  EXPECT_TRUE(outside.empty()) << "sources in a folder with no namespace in the table:" << listed(outside);
}

TEST(Layout, NothingIsDefinedAtGlobalScope) {
  const fs::path root = SHOP_SOURCE_DIR;
  std::vector<std::string> stray;
  for (const auto& rel : sourceFiles(root))
    for (const auto& statement : globalStatements(readFile(root / rel)))
      if (!allowedAtGlobalScope(statement)) stray.push_back(rel + ": " + statement);
  EXPECT_TRUE(stray.empty()) << "declared at global scope, outside the folder's namespace:" << listed(stray);
}

TEST(Layout, GlobalScanKeepsOnlyWhatStandsOutsideNamespaces) {
  struct Case {
    const char* text;
    std::vector<std::string> statements;
    std::vector<bool> allowed;
  };
  const Case cases[] = {
      {"#pragma once\n#define TWICE(x) \\\n  { x; x; }\nnamespace a {\nint n = 0;\n}\n", {}, {}},
      {"struct pollfd;\nenum class Kind : int;\nusing Value = nlohmann::json;\n",
       {"struct pollfd", "enum class Kind : int", "using Value = nlohmann::json"},
       {true, true, true}},
      {"int main(int argc, char** argv) {\n  return 0;\n}\n", {"int main(int argc, char** argv) {...}"}, {true}},
      {"namespace a {\n}\nint strayCounter = 0;\n", {"int strayCounter = 0"}, {false}},
      {"static void helper() {\n  if (x) { y(); }\n}\nstruct Shown {\n  int x;\n};\nint counter{1};\n",
       {"static void helper() {...}", "struct Shown {...}", "int counter {...}"},
       {false, false, false}},
      {"enum class Shade : int {\n  Dark\n};\nvoid declared();\n",
       {"enum class Shade : int {...}", "void declared()"},
       {false, false}},
      {"// int commented = 0;\nconst char* s = \"namespace a { }\";\n", {"const char* s ="}, {false}},
  };
  for (const auto& c : cases) {
    const auto statements = globalStatements(c.text);
    EXPECT_EQ(statements, c.statements) << c.text;
    std::vector<bool> allowed;
    for (const auto& s : statements) allowed.push_back(allowedAtGlobalScope(s));
    EXPECT_EQ(allowed, c.allowed) << c.text;
  }
}

TEST(Layout, NamespacesFollowFolders) {
  const fs::path root = SHOP_SOURCE_DIR;
  std::vector<std::string> wrong;
  for (const auto& rel : sourceFiles(root)) {
    const FolderNamespace* row = rowOf(rel);
    if (!row) continue;  // EverySourceIsInAFolderOfTheTable names it
    const std::string ns = row->ns;
    for (const auto& name : definingNamespaces(readFile(root / rel))) {
      if (name != ns && name.rfind(ns + "::", 0) != 0)
        wrong.push_back(rel + ": namespace " + name + " (the folder's is " + ns + ")");
    }
  }
  EXPECT_TRUE(wrong.empty()) << "sources outside their folder's namespace:" << listed(wrong);
}

TEST(Layout, NamespaceScanTellsDefinitionsFromForwardDeclarations) {
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"namespace ui {\nclass View;\nstruct Rect;\n}\nnamespace shell {\nclass A {};\n}\n", {"shell"}},
      {"namespace core {\nenum class Kind : int;\n}\n", {}},
      {"namespace x {\nenum class Shade { Dark };\n}\n", {"x"}},
      {"namespace a {\nnamespace {\nint x;\n}\n}  // namespace a\nnamespace b::c {\nvoid f();\n}\n", {"a", "b::c"}},
      {"// namespace fake {\nconst char* s = \"namespace fake {\";\nnamespace {\nint y;\n}\n", {}},
      {"namespace fs = std::filesystem;\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(definingNamespaces(c.text), c.expected) << c.text;
}

}  // namespace
