/*
 * Writes the messages of a run that cannot start, whose exit status the caller returns, locks
 * trees, and writes results to whichever output still works.
 */
#include "cli/command/command_support.h"

#include <algorithm>

ExitCode UsageError(System& system, const Text& message) {
  system.WriteError("lirenno-cli: " + message + "\nTry 'lirenno-cli --help'.\n");
  return ExitCode::usage;
}

ExitCode CannotStart(System& system, const Text& message) {
  system.WriteError("lirenno-cli: " + message + "\n");
  return ExitCode::usage;
}

Result<std::vector<std::unique_ptr<TreeLock>>> LockTrees(System& system, std::vector<Text> roots, bool noWait) {
  std::sort(roots.begin(), roots.end());
  // std::unique drops only neighbours, so this needs the sort: b, a, b becomes a, b.
  roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
  std::vector<std::unique_ptr<TreeLock>> locks;
  for (const Text& root : roots) {
    const std::function<void(const Text&)> waiting = [&](const Text& holder) {
      system.WriteError("lirenno-cli: another run (" + holder + ") works on " + root +
                        "; waiting for it to end (Ctrl+C gives up)\n");
    };
    Result<std::unique_ptr<TreeLock>> lock = system.LockTree(root, noWait ? nullptr : &waiting);
    if (!lock) return Failure{lock.reason()};
    // A success may hold a null lock, so there can be fewer locks than roots.
    if (*lock) locks.push_back(std::move(*lock));
  }
  return locks;
}

void WriteResult(System& system, const Text& text) {
  if (!system.OutputGone()) system.WriteOut(text);
  // Asked again because the write above may be what finds the output gone.
  if (system.OutputGone()) system.WriteError(text);
}
