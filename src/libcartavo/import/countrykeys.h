// SPDX-License-Identifier: GPL-3.0-or-later
// Keys a data file may name a country by: its region id on the world and continent maps (ISO
// 3166-1 numeric), its alpha-2 and alpha-3 codes and its usual English names; and the US
// state codes with their names. The table is generated (tools/joinkeys/countrykeys.py).
#pragma once

struct CountryKey
{
    int id;
    const char *alpha2; // empty where there is none
    const char *alpha3;
    const char *names; // UTF-8, separated by '|'
};

struct UsStateKey
{
    const char *code; // "CA"
    const char *name; // UTF-8
};

extern const CountryKey kCountryKeys[];
extern const int kCountryKeyCount;
extern const UsStateKey kUsStateKeys[];
extern const int kUsStateKeyCount;
