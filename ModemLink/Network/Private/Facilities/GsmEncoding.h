#pragma once

// The alphabet of an outgoing SMS; the value is its TP-DCS octet.
enum GSM_ENCODING
{
    GSM_ENCODING_7Bit = 0,
    GSM_ENCODING_Ucs2 = 8,
};
