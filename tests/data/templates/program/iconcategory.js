{"category":[{"id":3,"name":"Pins","icons":"pin_red.png,pin_blue.png"},{"id":1,"name":"Empty","icons":""},{"id":3,"name":"Pins 2","icons":"a.png, b.png"}]}
