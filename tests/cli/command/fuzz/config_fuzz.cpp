// The input is a whole config.toml. Whatever it holds, reading it has no
// undefined behaviour (toml++ included), and it is taken with values in
// their bounds or refused with the line it is refused at.
#include "cli/command/config.h"
#include "tests/support/fuzz_main.h"

void FuzzOne(FuzzInput& input) {
  Text& text = input.Chars(0);
  text.assign(input.text());
  const Result<Config> config = ParseConfig(text);
  if (!config) {
    FuzzCheck(config.reason().starts_with("config.toml:"));
    return;
  }
  FuzzCheck(!config->jobs || (*config->jobs >= 1 && *config->jobs <= 16));
  FuzzCheck(!config->into || !config->into->empty());
  for (const auto& [character, replacement] : config->replace) FuzzCheck(!character.empty());
}
