#pragma once

#include <string>
#include <string_view>

namespace fe {

// The request-log text with its credentials replaced by "****":
// - the value after "authorization:" (after "Bearer " or "Basic " when one follows), up to the end
//   of its line or, inside a comma text, up to the closing double quote of that line;
// - the value of every JSON member named "password", "contrasena", "contrasenia" or "token";
// - the user information of every address ("https://****@host/..."), where a password may be
//   written;
// - any other occurrence of a value masked above that is 4 characters or longer (JSON's null,
//   true and false aside), so that an answer or an error text echoing a credential does not show
//   it either.
// Names match without regard to letter case.
std::string enmascarar_credenciales(std::string_view texto);

}  // namespace fe
