{"category":[
{"id":1,"name":"Pins","icons":"pin_red.png,pin_blue.png,pin_green.png"},
{"id":2,"name":"Places","icons":"airport.png,harbor.png,museum.png,park.png"}
]}
