{"geometry":{"6":{"name":"California"},"41":{"name":"Oregon"},"53":{"name":"Washington"},"32":{"name":"Nevada"},"16":{"name":"Idaho"}}};
