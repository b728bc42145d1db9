/*
 * Writes an apply run's rename lines to a journal that the first Announce creates. Refused uses
 * the journal without a check, so an Announce must have succeeded before it; End does nothing when
 * no journal was made.
 */
#include "cli/run_journal.h"

#include "cli/journal.h"

bool RunJournal::Announce(const Text& lines) {
  if (!journal_) {
    if (const Result<> made = Create(); !made) {
      failure_ = "cannot create the journal " + path_ + ": " + made.reason();
      return false;
    }
  }
  if (const Result<> written = journal_->Append(lines); !written) {
    failure_ = "cannot write the journal " + path_ + ": " + written.reason();
    return false;
  }
  return true;
}

void RunJournal::Refused(const Text& from, const Text& to) {
  (void)journal_->Append(JournalLine(JournalMark::refused, from, to));
}

void RunJournal::End() {
  if (journal_) (void)journal_->Append(kJournalEnd);
}

Result<> RunJournal::Create() {
  if (!numbered_) {
    Result<std::unique_ptr<JournalFile>> made = system_.CreateJournal(path_);
    if (!made) return Failure{made.reason()};
    journal_ = std::move(*made);
    return Done{};
  }
  // The default name takes the next number while another run of the same
  // second holds it.
  const Text folder = path_;
  // Stays as the reason when all 99 names exist already; otherwise the last failed creation gives
  // it. A failure does not end the loop, since another run may take the name after PathExists.
  Text reason = "no free name";
  for (int number = 1; number < 100; ++number) {
    path_ = folder + system_.Rules().separator + system_.JournalNameNow(number);
    if (system_.PathExists(path_)) continue;
    Result<std::unique_ptr<JournalFile>> made = system_.CreateJournal(path_);
    if (made) {
      journal_ = std::move(*made);
      return Done{};
    }
    reason = made.reason();
  }
  return Failure{reason};
}
