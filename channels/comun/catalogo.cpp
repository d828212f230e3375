/*
 * Answers the lines' tax questions from memory and queries through the invoice only when an answer
 * is first needed.
 */
#include "channels/comun/catalogo.h"

namespace fe {

bool CatalogoLineas::tarifa_excluida(const std::string& tarifa) {
    // An engaged but empty set still means loaded, so a table without excluded rates is not
    // queried again for each line.
    if (!excluidas_) {
        excluidas_.emplace();
        db::ResultSet& r = f_.consulta("SELECT TAIV_COD FROM TARIFA_IVA WHERE TAIV_EXCLUIDO = 'S'");
        for (r.primero(); !r.fin(); r.siguiente()) {
            excluidas_->insert(r.campo("TAIV_COD").texto());
        }
    }
    return excluidas_->count(tarifa) > 0;
}

Monto CatalogoLineas::tasa_inc(const std::string& articulo) {
    auto it = tasas_inc_.find(articulo);
    // A rate of 0 is kept like any other, so an article without a row costs one query too.
    if (it == tasas_inc_.end()) {
        const Monto tasa =
            f_.consulta("SELECT ARTI_INALC FROM ARTICULO WHERE ARTI_COD = ?", {db::texto(articulo)})
                .campo("ARTI_INALC")
                .monto();
        it = tasas_inc_.emplace(articulo, tasa).first;
    }
    return it->second;
}

}  // namespace fe
