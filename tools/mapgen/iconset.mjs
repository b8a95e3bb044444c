// SPDX-License-Identifier: GPL-3.0-or-later
// The icon library: which source icons are drawn, in which category and colour. Icons are
// numbered in this order, so append new ones at the end of a category's list only when a
// renumbering of the later icons is acceptable (markers refer to icons by file name).
// A plain name is a Maki icon (@mapbox/maki), "t:name" a Temaki icon.

// Shape colours: distinct hues that survive small sizes, in the order of each shape's run.
export const SHAPE_COLOURS = [
  '#E03131', // red
  '#1C7ED6', // blue
  '#2F9E44', // green
  '#F76707', // orange
  '#9C36B5', // purple
  '#FAB005', // yellow
  '#E64980', // pink
  '#343A40', // black
];

export const ICON_CATEGORIES = [
  // Eight colours of each shape: icon001 = red dot, icon017 = red pin.
  { name: 'Shapes', shapes: ['dot', 'star', 'pin', 'square', 'triangle', 'diamond'] },
  {
    name: 'Transport',
    colour: '#1864AB',
    icons: [
      'airport', 'airfield', 'heliport', 'rail', 'rail-metro', 'rail-light', 't:subway', 't:tram',
      't:monorail', 'bus', 't:trolleybus', 't:transit', 'ferry', 'harbor', 'slipway', 'car',
      'car-rental', 'car-repair', 't:car_wash', 't:car_dealer', 'taxi', 't:truck', 'fuel',
      'charging-station', 'parking', 'parking-garage', 'parking-paid', 'bicycle', 'bicycle-share',
      'scooter', 't:pedestrian', 'aerialway', 't:chairlift', 'bridge', 'tunnel', 'toll',
      'highway-rest-area', 't:rv_park', 't:traffic_signals', 'entrance', 'rocket',
    ],
  },
  {
    name: 'Food & Drink',
    colour: '#E8590C',
    icons: [
      'restaurant', 'restaurant-pizza', 'restaurant-noodle', 'restaurant-seafood', 'restaurant-sushi',
      'restaurant-bbq', 'bbq', 'fast-food', 't:sandwich', 't:food', 'cafe', 't:coffee', 'teahouse',
      'bakery', 't:bread', 't:donut', 'confectionery', 't:chocolate', 'ice-cream', 'bar', 'beer',
      'alcohol-shop', 't:grapes', 'drinking-water', 't:vending_machine',
    ],
  },
  {
    name: 'Shopping & Services',
    colour: '#9C36B5',
    icons: [
      'shop', 't:shopping_mall', 'grocery', 'convenience', 'clothing-store', 'shoe', 't:handbag',
      'jewelry-store', 'watch', 't:perfume', 't:book_store', 't:electronic', 'mobile-phone',
      'furniture', 'hardware', 'paint', 'garden-centre', 'florist', 'gift', 't:pet_store',
      'hairdresser', 't:beauty_salon', 'laundry', 'optician', 'bank', 't:atm', 't:real_estate_agency',
      't:travel_agency', 't:lawyer', 't:accounting', 'commercial',
    ],
  },
  {
    name: 'Tourism & Culture',
    colour: '#C2255C',
    icons: [
      'attraction', 'viewpoint', 'information', 'museum', 'art-gallery', 'monument', 'historic',
      't:ruins', 'castle', 'landmark', 'lighthouse', 'observation-tower', 'windmill', 'watermill',
      't:fountain', 'theatre', 'cinema', 'music', 'karaoke', 'nightclub', 'casino', 'gaming',
      'amusement-park', 't:roller_coaster', 'zoo', 'aquarium', 't:ticket', 't:binoculars',
      't:boat_tour', 't:whale_watching', 't:balloon', 'lodging', 'campsite', 'shelter',
      'picnic-site', 'playground', 't:spa', 'suitcase', 'globe',
    ],
  },
  {
    name: 'Nature & Parks',
    colour: '#2B8A3E',
    icons: [
      'park', 'park-alt1', 'garden', 'natural', 'mountain', 'volcano', 't:cairn', 't:boulder1',
      'water', 'waterfall', 'wetland', 't:swamp', 'beach', 'hot-spring', 't:snow', 'dog-park',
      'farm', 'logging', 'landuse', 'dam', 't:fishing_pier', 't:compass',
    ],
  },
  {
    name: 'Buildings & Public Services',
    colour: '#495057',
    icons: [
      'building', 'building-alt1', 'home', 'residential-community', 'city', 'town', 'village',
      'town-hall', 't:courthouse', 'embassy', 'police', 'fire-station', 't:military', 'prison',
      'school', 'college', 'library', 'post', 't:post_box', 'telephone', 'communications-tower',
      't:tower', 'toilet', 't:shower', 'elevator', 'wheelchair', 't:social_facility', 'cemetery',
      'ranger-station', 'marae', 'industry', 'warehouse', 'construction', 't:crane', 't:silo',
      't:storage_tank', 't:oil_well', 't:power_tower', 't:wind_turbine', 'recycling',
      'waste-basket', 't:security_camera', 't:clock',
    ],
  },
  {
    name: 'Health & Safety',
    colour: '#C92A2A',
    icons: [
      'hospital', 'doctor', 'dentist', 'pharmacy', 't:physiotherapist', 'blood-bank',
      'defibrillator', 'emergency-phone', 't:fire_hydrant', 'veterinary', 'animal-shelter',
      'caution', 'danger', 't:radiation', 'road-accident', 'roadblock', 'barrier', 'heart',
    ],
  },
  {
    name: 'Sports',
    colour: '#0B7285',
    icons: [
      'stadium', 'pitch', 'soccer', 'american-football', 'baseball', 'basketball', 'volleyball',
      'tennis', 'table-tennis', 'cricket', 'golf', 't:disc_golf_basket', 'bowling-alley',
      'fitness-centre', 'swimming', 't:diving', 't:scuba_diving', 't:surfing', 't:wind_surfing',
      't:sailing', 't:kayaking', 't:canoe', 't:rafting', 't:waterskiing', 't:jet_skiing',
      'racetrack', 'racetrack-boat', 'racetrack-cycling', 'racetrack-horse', 'horse-riding',
      'skateboard', 't:inline_skating', 't:ice_skating', 'skiing', 't:cross_country_skiing',
      't:snowboarding', 't:ski_jumping', 't:sledding', 'snowmobile', 't:climbing', 't:abseiling',
      't:hang_gliding', 't:archery',
    ],
  },
  {
    name: 'Religion',
    colour: '#5F3DC4',
    icons: [
      'place-of-worship', 'religious-christian', 'religious-muslim', 'religious-jewish',
      'religious-buddhist', 't:hinduism', 't:sikhism', 'religious-shinto', 't:taoism',
    ],
  },
];
