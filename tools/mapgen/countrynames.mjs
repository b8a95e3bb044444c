// SPDX-License-Identifier: GPL-3.0-or-later
// English country names shared by the map templates and the country list, so that a country
// reads the same on the world map and in markers by cities.
import { createRequire } from 'node:module';
import countries from 'i18n-iso-countries';

const require = createRequire(import.meta.url);
countries.registerLocale(require('i18n-iso-countries/langs/en.json'));

// Shorter common names where the official English name is unwieldy on a map.
export const SHORT_NAMES = {
  BO: 'Bolivia', IR: 'Iran', KP: 'North Korea', KR: 'South Korea', LA: 'Laos', MD: 'Moldova',
  RU: 'Russia', SY: 'Syria', TW: 'Taiwan', CN: 'China', GM: 'Gambia', TZ: 'Tanzania', VE: 'Venezuela', VN: 'Vietnam',
  FM: 'Micronesia', BN: 'Brunei', CD: 'Democratic Republic of the Congo', CG: 'Republic of the Congo',
  PS: 'Palestine', MK: 'North Macedonia', CZ: 'Czechia', VA: 'Vatican City', FK: 'Falkland Islands',
  GB: 'United Kingdom', US: 'United States', SX: 'Sint Maarten', MF: 'Saint Martin',
  VG: 'British Virgin Islands', VI: 'U.S. Virgin Islands', KN: 'Saint Kitts and Nevis',
  TF: 'French Southern Territories', HM: 'Heard Island and McDonald Islands',
  IO: 'British Indian Ocean Territory', CI: "Côte d'Ivoire", SZ: 'Eswatini', CV: 'Cabo Verde',
};

// The short common name, else the official English name; undefined for an unknown code.
export function englishCountryName(alpha2) {
  return SHORT_NAMES[alpha2] || countries.getName(alpha2, 'en');
}
