// Typing into the home page's search field, a character at a time as the terminal's type command
// does: the field asks its delegate, edits its text and tells its observers. Time per character
// must stay flat however long the text grows, both when typing into an empty field and when a
// long text is replaced (deleted from its end a character at a time, then typed anew).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ListBench.h"
#include "catalogue/HomePageVC.h"
#include "platform/ui/TestApi.h"
#include "platform/ui/TextField.h"

namespace {

// A text of `characters` characters, every third one of three bytes.
std::string longText(size_t characters) {
  std::string text;
  for (size_t i = 0; i < characters; ++i) text += (i % 3 == 2) ? "肥" : "a";
  return text;
}

// Runs `edit` on the home search field per iteration, after `before` set the field up (untimed),
// and reports the time per character of a text of state.range(0) characters.
template <class Before, class Edit>
void editSearchField(benchmark::State& state, Before before, Edit edit) {
  const auto characters = static_cast<size_t>(state.range(0));
  const std::string text = longText(characters);
  auto home = benchlist::newList<catalogue::HomePageVC>();
  auto field = home->searchTextField();
  if (!field) {
    state.SkipWithError("no search field");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    before(*field, text);
    state.ResumeTiming();
    if (!edit(*field, text)) state.SkipWithError("editing refused");
  }
  if (field->text() != text) state.SkipWithError("text not as typed");
  benchlist::perItem(state, static_cast<int>(characters), "per_character");
  benchlist::env().window->setRootViewController(nullptr);
}

void BM_TypeIntoSearchField(benchmark::State& state) {
  editSearchField(
      state, [](ui::TextField& field, const std::string&) { field.setText(""); },
      [](ui::TextField& field, const std::string& text) { return ui::test::typeText(field, text); });
}
BENCHMARK(BM_TypeIntoSearchField)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The field already holds a text as long as the one typed; per character, one deletion and one
// character typed.
void BM_ReplaceSearchFieldText(benchmark::State& state) {
  editSearchField(
      state, [](ui::TextField& field, const std::string& text) { field.setText(text); },
      [](ui::TextField& field, const std::string& text) {
        const bool emptied = ui::test::deleteBackward(field, static_cast<int>(field.textLength()));
        return ui::test::typeText(field, text) && emptied;
      });
}
BENCHMARK(BM_ReplaceSearchFieldText)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
