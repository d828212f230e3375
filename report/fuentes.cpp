#include "report/fuentes.h"

#include <QFontDatabase>
#include <QStringList>
#include <array>

namespace fe::report {
namespace {

struct Equivalentes {
    const char* familias;    // the families a layout may name, separated by "|"
    const char* sustitutos;  // installed families with the same widths, in order of preference
};

constexpr std::array<Equivalentes, 3> kEquivalentes{{
    {"helvetica|arial", "Liberation Sans|Nimbus Sans|Nimbus Sans L|Arimo"},
    {"times|times new roman", "Liberation Serif|Nimbus Roman|Nimbus Roman No9 L|Tinos"},
    {"courier|courier new", "Liberation Mono|Nimbus Mono PS|Nimbus Mono L|Cousine"},
}};

}  // namespace

QString familia_de_fuente(const QString& familia) {
    if (QFontDatabase::hasFamily(familia)) {
        return familia;
    }
    for (const Equivalentes& e : kEquivalentes) {
        if (!QString::fromLatin1(e.familias).split('|').contains(familia.trimmed().toLower())) {
            continue;
        }
        for (const QString& sustituto : QString::fromLatin1(e.sustitutos).split('|')) {
            if (QFontDatabase::hasFamily(sustituto)) {
                return sustituto;
            }
        }
    }
    return familia;
}

}  // namespace fe::report
