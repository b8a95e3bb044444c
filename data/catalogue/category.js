{"category":[{"id":1,"name":"World","templates":"101"},{"id":2,"name":"North America","templates":"201"}]}
