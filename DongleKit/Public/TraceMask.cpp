#include "DongleKit/Public/TraceMask.h"

#include <cstring>

namespace DongleKit {
namespace TraceMask {

namespace {

struct Field
{
    char const* name;
    Kind kind;
};

// Trace parameter names of the entry points.
Field const kParameters[] = {
    {"pValue", Kind::Secret},      {"pPUKValue", Kind::Secret}, {"pOldValue", Kind::Secret},
    {"pNewValue", Kind::Secret},   {"strcode", Kind::Secret},   {"pUsername", Kind::Secret},
    {"pPassword", Kind::Secret},   {"pData", Kind::Personal},   {"pDialNum", Kind::Personal},
};

// Field names of the modem's form, XML and JSON bodies, compared case-sensitively.
Field const kBodyFields[] = {
    {"PinNumber", Kind::Secret},         {"OldPinNumber", Kind::Secret},   {"NewPinNumber", Kind::Secret},
    {"PUKNumber", Kind::Secret},         {"unlock_network_code", Kind::Secret},
    {"ppp_username", Kind::Secret},      {"ppp_passwd", Kind::Secret},     {"password", Kind::Secret},
    {"PIN", Kind::Secret},               {"CurrentPIN", Kind::Secret},     {"NewPIN", Kind::Secret},
    {"PUK", Kind::Secret},               {"Password", Kind::Secret},       {"UserName", Kind::Secret},
    {"MessageBody", Kind::Personal},     {"Number", Kind::Personal},       {"number", Kind::Personal},
    {"content", Kind::Personal},         {"Content", Kind::Personal},      {"Phone", Kind::Personal},
    {"USSD_send_number", Kind::Personal}, {"USSD_reply_number", Kind::Personal},
    {"sim_imsi", Kind::Personal},        {"sim_iccid", Kind::Personal},    {"imei", Kind::Personal},
    {"msisdn", Kind::Personal},
    {"ipv6_ppp_username", Kind::Secret}, {"ipv6_ppp_passwd", Kind::Secret}, {"WPAPSK1", Kind::Secret},
    {"ussd_data", Kind::Personal},
    {"CurrentPin", Kind::Secret},        {"NewPin", Kind::Secret},         {"PukCode", Kind::Secret},
};

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

Kind KindOfBodyField(std::string const& name)
{
    for (Field const& field : kBodyFields) {
        if (name == field.name) {
            return field.kind;
        }
    }
    return Kind::Plain;
}

// Where the value after a field name starts and the byte that ends it, for the
// three body forms; false when the name is not followed by a value.
bool FindValue(std::string const& body, size_t afterName, char opening, size_t& valueStart, char& terminator)
{
    if (opening == '<') {
        if (afterName < body.size() && body[afterName] == '>') {
            valueStart = afterName + 1;
            terminator = '<';
            return true;
        }
        return false;
    }
    if (opening == '"') {
        size_t at = afterName;
        if (at >= body.size() || body[at] != '"') {
            return false;
        }
        ++at;
        while (at < body.size() && body[at] == ' ') {
            ++at;
        }
        if (at >= body.size() || body[at] != ':') {
            return false;
        }
        ++at;
        while (at < body.size() && body[at] == ' ') {
            ++at;
        }
        if (at >= body.size() || body[at] != '"') {
            return false;
        }
        valueStart = at + 1;
        terminator = '"';
        return true;
    }
    if (afterName < body.size() && body[afterName] == '=') {
        valueStart = afterName + 1;
        terminator = '&';
        return true;
    }
    return false;
}

size_t FindValueEnd(std::string const& body, size_t valueStart, char terminator)
{
    size_t at = valueStart;
    while (at < body.size() && body[at] != terminator) {
        // A JSON string may hold escaped quotation marks.
        at += (terminator == '"' && body[at] == '\\') ? 2 : 1;
    }
    return at < body.size() ? at : body.size();
}

} // namespace

Kind OfParameter(char const* name)
{
    if (name) {
        for (Field const& field : kParameters) {
            if (std::strcmp(name, field.name) == 0) {
                return field.kind;
            }
        }
    }
    return Kind::Plain;
}

std::string Show(Kind kind, char const* value)
{
    if (!value) {
        return "NULL";
    }
    switch (kind) {
    case Kind::Secret:
        return "***";
    case Kind::Personal:
        return "<" + std::to_string(std::strlen(value)) + " bytes>";
    case Kind::Plain:
        break;
    }
    return value;
}

std::string MaskBody(std::string const& body)
{
    std::string masked;
    masked.reserve(body.size());
    size_t at = 0;
    while (at < body.size()) {
        char const opening = at == 0 ? '&' : body[at - 1];
        bool const startsName = IsNameCharacter(body[at]) && (at == 0 || !IsNameCharacter(opening));
        if (!startsName) {
            masked += body[at++];
            continue;
        }
        size_t nameEnd = at;
        while (nameEnd < body.size() && IsNameCharacter(body[nameEnd])) {
            ++nameEnd;
        }
        std::string const name = body.substr(at, nameEnd - at);
        masked += name;
        at = nameEnd;
        Kind const kind = KindOfBodyField(name);
        size_t valueStart = 0;
        char terminator = 0;
        char const form = (opening == '<' || opening == '"') ? opening : '&';
        if (kind == Kind::Plain || !FindValue(body, nameEnd, form, valueStart, terminator)) {
            continue;
        }
        size_t const valueEnd = FindValueEnd(body, valueStart, terminator);
        masked.append(body, nameEnd, valueStart - nameEnd);
        std::string const value = body.substr(valueStart, valueEnd - valueStart);
        masked += Show(kind, value.c_str());
        at = valueEnd;
    }
    return masked;
}

} // namespace TraceMask
} // namespace DongleKit
