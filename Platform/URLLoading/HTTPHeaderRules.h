// What a request header may hold when its name and value come from scripts:
// the name an HTTP token, the value free of CR, LF and NUL, so that no
// header can end early and smuggle in another.
#pragma once

#include <map>
#include <string>
#include <string_view>

bool IsHTTPToken(std::string_view name);
bool IsSafeHeaderValue(std::string_view value);
// Empty when every header may be sent; otherwise why not, naming the
// offending header without its value.
std::string CheckRequestHeaders(const std::map<std::string, std::string>& headers);
// The standard reason phrase of a status ("Not Found"); "Unknown Status"
// for codes without one.
const char* HTTPStatusPhrase(long status);
