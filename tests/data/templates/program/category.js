{"category":[
 {"id":1,"name":"World","templates":"1,5-8,12"},
 {"id":2,"name":"Single","templates":"3-3"},
 {"id":3,"name":"Backwards","templates":"9-2"},
 {"id":1,"name":"World again","templates":"7, 12"},
 {"id":4,"name":"Mixed","templates":"20-22,x-3,40"}
]}
