"""Matching a method and path to a handler, with `{name}` placeholders for path segments."""

import re

from .errors import PlainTextError


class Route:
    def __init__(self, method, pattern, handler, auth):
        self.method = method
        self.handler = handler
        self.auth = auth
        regex = re.sub(r"\{(\w+)\}", r"(?P<\1>[^/]+)", re.escape(pattern).replace(r"\{", "{")
                       .replace(r"\}", "}"))
        self.regex = re.compile(f"^{regex}$")


class Router:
    def __init__(self):
        self._routes = []

    def add(self, method, pattern, handler, auth=True):
        self._routes.append(Route(method, pattern, handler, auth))

    def match(self, method, path):
        """The route and its path parameters; 404 or 405 in plain text as the web host answers."""
        path_known = False
        for route in self._routes:
            found = route.regex.match(path)
            if not found:
                continue
            if route.method == method:
                return route, found.groupdict()
            path_known = True
        if path_known:
            raise PlainTextError(405, "Method Not Allowed")
        raise PlainTextError(404, "Not Found")
