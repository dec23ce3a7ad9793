#include "library/shell/teller.h"

#include "common/base/outcome_words.h"
#include "common/base/startup_words.h"

namespace lib {

QString tell(const common::Outcome& o) { return common::outcomeWords(o, QStringLiteral("archivez ailleurs")); }

namespace {
const QString kTitle = QStringLiteral("EL SORVANE");
}  // namespace

void tellRecovered(const common::Recovered& done) { common::showRecovered(done, kTitle); }

void tellSettled(const common::SettledTemporaries& done) { common::showSettled(done, kTitle); }

void tellArchivesSettled(const common::SettledArchives& done) { common::showArchivesSettled(done, kTitle); }

namespace {
// Every window of the program words what the safety code did through this one teller.
[[maybe_unused]] const bool installed = (common::setTeller(&tell), true);
}  // namespace

}  // namespace lib
