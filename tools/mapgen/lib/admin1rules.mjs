// SPDX-License-Identifier: GPL-3.0-or-later
// How each country's Natural Earth admin-1 units become the regions people expect. Without a
// rule a country keeps its units, units that share a code and a name are one region, and units
// without a name join the neighbour they share the longest border with.
//
// Rule members:
//   group    a source field whose value names the region a unit belongs to (dissolve);
//   regions  group value -> [region key, English name] (the key goes into the id table);
//   byCode   units with the same ISO 3166-2 code are one region whatever their names;
//   absorb   unit types (type_en) that join their longest-bordering neighbour;
//   join     unit code or name -> code of the region it belongs to;
//   drop     unit codes or names left out (far dependencies that are no region of the map);
//   keepBox  [west, south, east, north]: polygons whose centre lies outside are left out;
//   nameField  the source field that holds the region's name (default name_en);
//   names    unit code -> English name, where the source's is wrong or not the usual one;
//   projection  a composite projection with insets for far territories.

const FR = {
  'FR-ARA': 'Auvergne-Rhône-Alpes', 'FR-BFC': 'Bourgogne-Franche-Comté', 'FR-BRE': 'Brittany',
  'FR-CVL': 'Centre-Val de Loire', 'FR-COR': 'Corsica', 'FR-GES': 'Grand Est', 'FR-HDF': 'Hauts-de-France',
  'FR-IDF': 'Île-de-France', 'FR-NOR': 'Normandy', 'FR-NAQ': 'Nouvelle-Aquitaine', 'FR-OCC': 'Occitania',
  'FR-PDL': 'Pays de la Loire', 'FR-PAC': "Provence-Alpes-Côte d'Azur", 'FR-GUA': 'Guadeloupe',
  'FR-MTQ': 'Martinique', 'FR-GUF': 'French Guiana', 'FR-LRE': 'Réunion', 'FR-MAY': 'Mayotte',
};

const IT = {
  'IT-21': 'Piedmont', 'IT-23': 'Aosta Valley', 'IT-25': 'Lombardy', 'IT-32': 'Trentino-South Tyrol',
  'IT-34': 'Veneto', 'IT-36': 'Friuli-Venezia Giulia', 'IT-42': 'Liguria', 'IT-45': 'Emilia-Romagna',
  'IT-52': 'Tuscany', 'IT-55': 'Umbria', 'IT-57': 'Marche', 'IT-62': 'Lazio', 'IT-65': 'Abruzzo',
  'IT-67': 'Molise', 'IT-72': 'Campania', 'IT-75': 'Apulia', 'IT-77': 'Basilicata', 'IT-78': 'Calabria',
  'IT-82': 'Sicily', 'IT-88': 'Sardinia',
};

const table = (codes) => Object.fromEntries(Object.entries(codes).map(([k, name]) => [k, [k, name]]));

export const RULES = {
  FR: { group: 'region_cod', regions: table(FR), projection: { name: 'geoConicConformalFrance' } },
  IT: { group: 'region_cod', regions: table(IT) },
  ES: {
    group: 'region',
    regions: {
      'Andalucía': ['ES-AN', 'Andalusia'], 'Aragón': ['ES-AR', 'Aragon'], 'Asturias': ['ES-AS', 'Asturias'],
      'Islas Baleares': ['ES-IB', 'Balearic Islands'], 'Canary Is.': ['ES-CN', 'Canary Islands'],
      'Cantabria': ['ES-CB', 'Cantabria'], 'Castilla y León': ['ES-CL', 'Castile and León'],
      'Castilla-La Mancha': ['ES-CM', 'Castilla-La Mancha'], 'Cataluña': ['ES-CT', 'Catalonia'],
      'Ceuta': ['ES-CE', 'Ceuta'], 'Extremadura': ['ES-EX', 'Extremadura'], 'Galicia': ['ES-GA', 'Galicia'],
      'La Rioja': ['ES-RI', 'La Rioja'], 'Madrid': ['ES-MD', 'Community of Madrid'], 'Melilla': ['ES-ML', 'Melilla'],
      'Murcia': ['ES-MC', 'Region of Murcia'], 'Foral de Navarra': ['ES-NC', 'Navarre'],
      'País Vasco': ['ES-PV', 'Basque Country'], 'Valenciana': ['ES-VC', 'Valencian Community'],
    },
    projection: { name: 'geoConicConformalSpain' },
  },
  GB: {
    group: 'geonunit',
    regions: {
      England: ['GB-ENG', 'England'], Scotland: ['GB-SCT', 'Scotland'], Wales: ['GB-WLS', 'Wales'],
      'Northern Ireland': ['GB-NIR', 'Northern Ireland'],
    },
  },
  IE: { byCode: true },
  HU: { absorb: ['Urban county'] },
  PH: {
    group: 'region_cod',
    regions: {
      'PH-00': ['PH-00', 'National Capital Region'], 'PH-01': ['PH-01', 'Ilocos'], 'PH-02': ['PH-02', 'Cagayan Valley'],
      'PH-03': ['PH-03', 'Central Luzon'], 'PH-40': ['PH-40', 'Calabarzon'], 'PH-41': ['PH-41', 'Mimaropa'],
      'PH-05': ['PH-05', 'Bicol'], 'PH-06': ['PH-06', 'Western Visayas'], 'PH-07': ['PH-07', 'Central Visayas'],
      'PH-08': ['PH-08', 'Eastern Visayas'], 'PH-09': ['PH-09', 'Zamboanga Peninsula'],
      'PH-10': ['PH-10', 'Northern Mindanao'], 'PH-11': ['PH-11', 'Davao Region'], 'PH-12': ['PH-12', 'Soccsksargen'],
      'PH-13': ['PH-13', 'Caraga'], 'PH-14': ['PH-14', 'Bangsamoro'], 'PH-15': ['PH-15', 'Cordillera Administrative Region'],
    },
  },
  SI: {
    group: 'region',
    regions: {
      'Pomurska': ['SI:Mura', 'Mura'], 'Podravska': ['SI:Drava', 'Drava'], 'Koroška': ['SI:Carinthia', 'Carinthia'],
      'Savinjska': ['SI:Savinja', 'Savinja'], 'Zasavska': ['SI:Central Sava', 'Central Sava'],
      'Spodnjeposavska': ['SI:Lower Sava', 'Lower Sava'], 'Jugovzhodna Slovenija': ['SI:Southeast', 'Southeast Slovenia'],
      'Osrednjeslovenska': ['SI:Central', 'Central Slovenia'], 'Gorenjska': ['SI:Upper Carniola', 'Upper Carniola'],
      'Notranjsko-kraška': ['SI:Littoral-Inner Carniola', 'Littoral–Inner Carniola'],
      'Goriška': ['SI:Gorizia', 'Gorizia'], 'Obalno-kraška': ['SI:Coastal-Karst', 'Coastal–Karst'],
    },
  },
  LV: {
    group: 'region',
    regions: {
      Riga: ['LV:Riga', 'Riga'], Vidzeme: ['LV:Vidzeme', 'Vidzeme'], Kurzeme: ['LV:Kurzeme', 'Courland'],
      Zemgale: ['LV:Zemgale', 'Semigallia'], Latgale: ['LV:Latgale', 'Latgale'],
    },
  },
  MK: {
    group: 'region',
    regions: {
      Eastern: ['MK:Eastern', 'Eastern'], Northeastern: ['MK:Northeastern', 'Northeastern'],
      Pelagonia: ['MK:Pelagonia', 'Pelagonia'], Polog: ['MK:Polog', 'Polog'], Skopje: ['MK:Skopje', 'Skopje'],
      'Greater Skopje': ['MK:Skopje', 'Skopje'], Southeastern: ['MK:Southeastern', 'Southeastern'],
      Southwestern: ['MK:Southwestern', 'Southwestern'], Vardar: ['MK:Vardar', 'Vardar'],
    },
    // Municipalities whose statistical region the source leaves blank.
    join: {
      'MK-73': 'MK:Southeastern', 'MK-18': 'MK:Southeastern', 'MK-07': 'MK:Southeastern',
      'MK-35': 'MK:Polog', 'MK-75': 'MK:Polog', 'MK-76': 'MK:Polog', 'MK-16': 'MK:Polog',
      'MK-71': 'MK:Northeastern', 'MK-57': 'MK:Southwestern', 'MK-28': 'MK:Southwestern',
      'MK-61': 'MK:Southwestern', 'MK-53': 'MK:Pelagonia', 'MK-67': 'MK:Vardar', 'MK-85': 'MK:Skopje',
      'MK-33': 'MK:Eastern',
    },
  },
  AZ: {
    group: 'region',
    regions: {
      'Absheron Economic Region': ['AZ:Absheron', 'Absheron'], 'Aran Economic Region': ['AZ:Aran', 'Aran'],
      'Daghlig Shirvan Economic Region': ['AZ:Mountainous Shirvan', 'Mountainous Shirvan'],
      'Ganja-Gazakh Economic Region': ['AZ:Ganja-Gazakh', 'Ganja-Gazakh'],
      'Guba-Khachmaz Economic Region': ['AZ:Guba-Khachmaz', 'Guba-Khachmaz'],
      'Kalbajar-Lachin Economic Region': ['AZ:Kalbajar-Lachin', 'Kalbajar-Lachin'],
      'Lankaran Economic Region': ['AZ:Lankaran', 'Lankaran'],
      'Naxçıvan Autonomous Republic': ['AZ-NX', 'Nakhchivan'],
      'Shaki-Zaqatala Economic Region': ['AZ:Shaki-Zaqatala', 'Shaki-Zaqatala'],
      'Yukhari Garabakh Economic Region': ['AZ:Upper Karabakh', 'Upper Karabakh'],
    },
  },
  UG: {
    group: 'region',
    regions: {
      Central: ['UG-C', 'Central'], Eastern: ['UG-E', 'Eastern'], Northern: ['UG-N', 'Northern'], Western: ['UG-W', 'Western'],
    },
  },
  MT: {
    group: 'region',
    regions: {
      Gozo: ['MT:Gozo', 'Gozo and Comino'], 'Malta Majjistral': ['MT:Majjistral', 'Malta North'],
      'Malta Xlokk': ['MT:Xlokk', 'Malta South'],
    },
  },
  GN: {
    group: 'region_cod',
    regions: {
      'GN.B': ['GN-B', 'Boké'], 'GN.C': ['GN-C', 'Conakry'], 'GN.D': ['GN-D', 'Kindia'], 'GN.F': ['GN-F', 'Faranah'],
      'GN.K': ['GN-K', 'Kankan'], 'GN.L': ['GN-L', 'Labé'], 'GN.M': ['GN-M', 'Mamou'], 'GN.N': ['GN-N', 'Nzérékoré'],
    },
  },
  BF: {
    group: 'region',
    regions: {
      'Boucle du Mouhoun': ['BF-01', 'Boucle du Mouhoun'], Cascades: ['BF-02', 'Cascades'], Centre: ['BF-03', 'Centre'],
      'Centre-Est': ['BF-04', 'Centre-Est'], 'Centre-Nord': ['BF-05', 'Centre-Nord'], 'Centre-Ouest': ['BF-06', 'Centre-Ouest'],
      'Centre-Sud': ['BF-07', 'Centre-Sud'], Est: ['BF-08', 'Est'], 'Hauts-Bassins': ['BF-09', 'Hauts-Bassins'],
      Nord: ['BF-10', 'Nord'], 'Plateau-Central': ['BF-11', 'Plateau-Central'], Sahel: ['BF-12', 'Sahel'],
      'Sud-Ouest': ['BF-13', 'Sud-Ouest'],
    },
  },
  XK: {
    group: 'region',
    regions: {
      'Pristina': ['XK:Pristina', 'Pristina'], 'Prizren': ['XK:Prizren', 'Prizren'], 'Peć': ['XK:Peja', 'Peja'],
      'Đakovica': ['XK:Gjakova', 'Gjakova'], 'Kosovska Mitrovica': ['XK:Mitrovica', 'Mitrovica'],
      'Gnjilane': ['XK:Gjilan', 'Gjilan'], 'Uroševac': ['XK:Ferizaj', 'Ferizaj'],
    },
  },
  LK: {
    group: 'region_cod',
    regions: {
      'LK-1': ['LK-1', 'Western'], 'LK-2': ['LK-2', 'Central'], 'LK-3': ['LK-3', 'Southern'],
      'LK-4': ['LK-4', 'Northern'], 'LK-5': ['LK-5', 'Eastern'], 'LK-6': ['LK-6', 'North Western'],
      'LK-7': ['LK-7', 'North Central'], 'LK-8': ['LK-8', 'Uva'], 'LK-9': ['LK-9', 'Sabaragamuwa'],
    },
  },
  AU: {
    join: { 'Lord Howe Island': 'AU-NSW' },
    drop: ['Macquarie Island', 'Ashmore and Cartier Islands'],
  },
  NZ: {
    drop: ['Auckland Islands', 'Campbell Islands', 'Antipodes Islands', 'Snares Islands', 'Kermadec Islands',
      'Three Kings Islands'],
  },
  NO: { drop: ['Bouvet Island'], keepBox: [0, 57, 35, 82] },
  ZA: { keepBox: [15, -36, 34, -21] },
  CN: { drop: ['Paracel Islands'] },
  JP: {
    nameField: 'name',
    names: { 'JP-01': 'Hokkaido', 'JP-26': 'Kyoto', 'JP-27': 'Osaka', 'JP-28': 'Hyogo', 'JP-39': 'Kochi', 'JP-44': 'Oita' },
    projection: { name: 'geoConicEquidistantJapan' },
  },
  // Three provinces carry the name of the region they lie in.
  VN: { names: { 'VN-39': 'Đồng Nai', 'VN-53': 'Bắc Kạn', 'VN-66': 'Hưng Yên' } },
  CZ: { names: { 'CZ-PL': 'Plzeň' } },
  // Cities and the provinces around them that the source gives one name. Its codes are not
  // always the standard's (Moscow's two are swapped): the names follow the shapes.
  RU: { names: { 'RU-MOW': 'Moscow Oblast', 'RU-MOS': 'Moscow', 'RU-ALT': 'Altai Krai' } },
  BY: { names: { 'BY-MI': 'Minsk Region', 'BY-HM': 'Minsk' } },
  UA: { names: { 'UA-32': 'Kyiv Oblast', 'UA-30': 'Kyiv' } },
  UZ: { names: { 'UZ-TO': 'Tashkent Region', 'UZ-TK': 'Tashkent' } },
  BG: { names: { 'BG-23': 'Sofia Province', 'BG-22': 'Sofia City' } },
  HR: { names: { 'HR-01': 'Zagreb County', 'HR-21': 'Zagreb' } },
  AR: { names: { 'AR-B': 'Buenos Aires Province', 'AR-C': 'Buenos Aires City' } },
  YE: { names: { 'YE-SN': 'Sanaa Governorate', 'YE-SA': 'Sanaa City' } },
  BM: { names: { 'BM-HAM': 'Hamilton Parish', 'BM-HA': 'City of Hamilton' } },
  TW: { names: { 'TW-HSQ': 'Hsinchu County', 'TW-HSZ': 'Hsinchu City', 'TW-CYQ': 'Chiayi County', 'TW-CYI': 'Chiayi City' } },
  GY: { names: { 'GY-ES': 'Essequibo Islands-West Demerara' } },
  TT: { names: { 'TT-ETO': 'Eastern Tobago', 'TT-WTO': 'Western Tobago' } },
  SC: { names: { 'SC-13': "Grand'Anse Mahé" } },
  // The 22 regions carry the codes of the six former provinces, and name_en gives some of them
  // the province's name: the local name is the region's.
  MG: { nameField: 'name' },
  PT: { projection: { name: 'geoConicConformalPortugal' } },
  NL: { projection: { name: 'geoConicConformalNetherlands' } },
  CL: { projection: { name: 'geoTransverseMercatorChile' } },
  EC: { projection: { name: 'geoMercatorEcuador' } },
  MY: { projection: { name: 'geoMercatorMalaysia' } },
  DK: { projection: { name: 'geoTransverseMercatorDenmark' } },
};

// Countries whose source units are a level below their regions: each gets a map by its units
// (5000 + ISO 3166-1 numeric), and where its rule groups units, a map of each region by its
// units. Unit names follow the first-level rule's fixes.
export const SECOND = {
  FR: { subtitle: 'Departments', projection: RULES.FR.projection },
  IT: { subtitle: 'Provinces' },
  ES: { subtitle: 'Provinces', projection: RULES.ES.projection },
  GB: { subtitle: 'Counties and Unitary Authorities' },
  IE: { subtitle: 'Counties and Cities' },
  HU: { subtitle: 'Counties and Cities with County Rights' },
  // Metro Manila's cities share one code: they are one region here, as in the source's list.
  PH: { subtitle: 'Provinces and Cities', byCode: true },
  SI: { subtitle: 'Municipalities' },
  MK: { subtitle: 'Municipalities' },
  AZ: { subtitle: 'Districts' },
  UG: { subtitle: 'Districts' },
  MT: { subtitle: 'Local Councils' },
  // name_en gives some prefectures the word "Prefecture" and others not.
  GN: { subtitle: 'Prefectures', nameField: 'name' },
  BF: { subtitle: 'Provinces' },
  LK: { subtitle: 'Districts' },
};

// Not country maps: Antarctica, the United States Minor Outlying Islands scattered over the
// Pacific, the United States (the 2xx maps) and Natural Earth's features of disputed status.
export const SKIPPED = new Set(['AQ', 'UM', 'US', '-1', '-99']);

// What a country's regions are called, for the subtitle: the most common unit type, in the
// plural, where the source names one; "Regions" otherwise.
const PLURALS = {
  Province: 'Provinces', State: 'States', Region: 'Regions', Department: 'Departments', District: 'Districts',
  County: 'Counties', Parish: 'Parishes', Prefecture: 'Prefectures', Governorate: 'Governorates',
  Canton: 'Cantons', Municipality: 'Municipalities', Division: 'Divisions', Emirate: 'Emirates',
  'Administrative State': 'States', Voivodeship: 'Voivodeships', 'Voivodeship|Province': 'Voivodeships',
  Quarter: 'Quarters', Atoll: 'Atolls', 'Autonomous Province': 'Provinces', 'Administrative Zone': 'Zones',
};

export const SUBTITLES = {
  FR: 'Regions', IT: 'Regions', ES: 'Autonomous Communities', GB: 'Countries', PH: 'Regions', SI: 'Statistical Regions',
  LV: 'Planning Regions', MK: 'Statistical Regions', AZ: 'Economic Regions', UG: 'Regions', MT: 'Regions',
  GN: 'Regions', BF: 'Regions', LK: 'Provinces', XK: 'Districts', HU: 'Counties', IE: 'Counties', DE: 'States', AT: 'States',
  AU: 'States and Territories', CA: 'Provinces and Territories', IN: 'States and Union Territories',
  RU: 'Federal Subjects', CN: 'Provinces', MX: 'States', BR: 'States', JP: 'Prefectures', CH: 'Cantons',
  NZ: 'Regions', FI: 'Regions', BE: 'Provinces', NL: 'Provinces and Caribbean Netherlands (insets)', PL: 'Voivodeships', MG: 'Regions', HK: 'Districts',
};

export function subtitleFor(a2, typeCounts) {
  if (SUBTITLES[a2]) return SUBTITLES[a2];
  const [top] = Object.entries(typeCounts).sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1));
  return (top && PLURALS[top[0]]) || 'Regions';
}
