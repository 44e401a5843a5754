#include "homepage.h"

namespace kb::web {

Result<PublishReport> veroeffentlichen(const QString &, const PublishClub &, const QString &,
                                       const std::function<void(int, int)> &) {
    return Status::failure(
        QStringLiteral("Die Seiten für die Homepage können noch nicht geschrieben werden."));
}

} // namespace kb::web
