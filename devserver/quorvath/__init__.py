"""A local server that speaks the Quorvath wire protocol, for tests and first runs."""
