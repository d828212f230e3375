/*
 * Turns a Firebird status vector into the layer's own exception: lanzar calls error_de, which
 * gathers the codes, picks a category from them and joins the library's text to the caller's
 * sentence. The two accessors at the top fetch the library's interfaces once and share them across
 * the process.
 */
#include "services/db/fb.h"

#include <iberror.h>

#include <vector>

namespace fe::db::fb {

Firebird::IMaster* maestro() {
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util() {
    static Firebird::IUtil* u = maestro()->getUtilInterface();
    return u;
}

// The default doubles as "no category": tipo_del_vector skips a code that yields sentencia and
// tries the next one.
TipoError tipo_de_codigo(long codigo) {
    switch (codigo) {
        case isc_io_error:
        case isc_bad_db_format:
        case isc_bad_db_handle:
        case isc_unavailable:
        case isc_login:
        case isc_network_error:
        case isc_net_connect_err:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_lost_db_connection:
        case isc_conn_lost:
        case isc_shutdown:
        case isc_att_shutdown:
            return TipoError::conexion;
        case isc_convert_error:
        case isc_arith_except:
        case isc_string_truncation:
        case isc_numeric_out_of_range:
        case isc_transliteration_failed:
        case isc_date_range_exceeded:
            return TipoError::conversion;
        case isc_unique_key_violation:
        case isc_no_dup:
        case isc_foreign_key:
        case isc_primary_key_ref:
        case isc_primary_key_notnull:
        case isc_not_valid:
        case isc_not_valid_for:
        case isc_not_valid_for_var:
        case isc_check_constraint:
        case isc_integ_fail:
            return TipoError::restriccion;
        case isc_deadlock:
        case isc_lock_conflict:
        case isc_update_conflict:
        case isc_lock_timeout:
            return TipoError::bloqueo;
        default:
            return TipoError::sentencia;
    }
}

std::vector<long> codigos(Firebird::IStatus* estado) {
    std::vector<long> r;
    const intptr_t* v = estado->getErrors();
    // The vector is a run of tagged entries closed by isc_arg_end; a null vector gives an empty
    // list.
    for (std::size_t i = 0; v != nullptr && v[i] != isc_arg_end;) {
        if (v[i] == isc_arg_gds) {
            r.push_back(static_cast<long>(v[i + 1]));
        }
        // A cstring entry takes three slots (tag, length, pointer), the others two. With gds,
        // code, cstring, 5, pointer, end, i goes 0, 2, 5 and stops with one code; a wrong step
        // would read a value as a tag.
        i += v[i] == isc_arg_cstring ? 3 : 2;
    }
    return r;
}

namespace {

// The category of a status vector: the first of its codes that names one. A refused parameter
// arrives as "Dynamic SQL Error" followed by the conversion error, so the first code alone would
// call every conversion a statement error.
TipoError tipo_del_vector(const std::vector<long>& codigos) {
    for (long c : codigos) {
        TipoError t = tipo_de_codigo(c);
        if (t != TipoError::sentencia) {
            return t;
        }
    }
    return TipoError::sentencia;
}

}  // namespace

Error error_de(Firebird::IStatus* estado, const std::string& que_fallo,
               std::optional<TipoError> tipo) {
    std::vector<long> todos = codigos(estado);
    // The first code is kept even when a later one decides the category, so codigo() and tipo()
    // can come from different entries.
    long codigo = todos.empty() ? 0 : todos.front();
    std::vector<char> texto(4096);
    unsigned n = util()->formatStatus(texto.data(), static_cast<unsigned>(texto.size()), estado);
    // Caps the length at 4095: a count of 120 is used as it is, 4096 or more becomes 4095.
    std::string mensaje(texto.data(), n < texto.size() ? n : texto.size() - 1);
    while (!mensaje.empty() && (mensaje.back() == '\n' || mensaje.back() == '\0')) {
        mensaje.pop_back();
    }
    return Error(tipo ? *tipo : tipo_del_vector(todos), que_fallo + ": " + mensaje, codigo);
}

void lanzar(const Firebird::FbException& e, const std::string& que_fallo,
            std::optional<TipoError> tipo) {
    throw error_de(e.getStatus(), que_fallo, tipo);
}

}  // namespace fe::db::fb
