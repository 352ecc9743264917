"""The HTTP side: one handler class that reads a request, routes it and writes the answer."""

import http.server
import json
import os
import shutil
import sys
import time
import traceback
import urllib.parse

from . import body as bodies
from .errors import ApiError, HttpError, not_found
from .validation import Body


class Response:
    """An answer; with `file_path` the body is that file, streamed rather than held in memory."""

    def __init__(self, status=200, body=b"", content_type=None, headers=None, file_path=None):
        self.status = status
        self.body = body
        self.content_type = content_type
        self.headers = headers or {}
        self.file_path = file_path


def json_response(value, status=200):
    return Response(status, json.dumps(value).encode("utf-8"), "application/json; charset=utf-8")


class Request:
    def __init__(self, handler, services):
        self.services = services
        self.method = handler.command
        parsed = urllib.parse.urlsplit(handler.path)
        self.path = urllib.parse.unquote(parsed.path)
        self.path_with_query = self.path + (f"?{parsed.query}" if parsed.query else "")
        self.query = {k: v[0] for k, v in urllib.parse.parse_qs(parsed.query).items()}
        self.headers = handler.headers
        self.stream = bodies.BodyStream(handler.rfile, handler.headers)
        self.user = None

    def json(self, limit=bodies.JSON_LIMIT):
        """The body parsed as JSON; None for an empty body."""
        raw = self.stream.read_all(limit)
        if not raw.strip():
            return None
        media_type = (self.header("Content-Type") or "").split(";")[0].strip().lower()
        if media_type != "application/json":
            raise ApiError(415, "The request body must be sent as application/json.")
        try:
            return json.loads(raw.decode("utf-8"))
        except (UnicodeDecodeError, ValueError, RecursionError):
            message = "The input was not valid JSON."
            raise ApiError(400, message, {"": [message]}) from None

    def body(self, limit=bodies.JSON_LIMIT):
        """The body as a JSON object, which is required."""
        value = self.json(limit)
        if value is None:
            raise ApiError(400, "A non-empty request body is required.",
                           {"": ["A non-empty request body is required."]})
        return Body(value)

    def form(self):
        """The body as a URL-encoded form (same size limit as JSON)."""
        raw = self.stream.read_all(bodies.JSON_LIMIT)
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError:
            raise ApiError(400, "The form is not valid UTF-8.") from None
        return {k: v[0] for k, v in urllib.parse.parse_qs(text, keep_blank_values=True).items()}

    def header(self, name):
        return self.headers.get(name)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "QuorvathDevServer"
    # Idle keep-alive connections and stalled uploads are dropped after this many seconds.
    timeout = 300

    def version_string(self):
        return self.server_version

    def log_message(self, format, *args):  # noqa: A002 - the base class names it so
        """Request lines are not logged: download links and forms carry tokens."""

    def do_GET(self):
        self._serve()

    do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = do_OPTIONS = do_GET

    def _serve(self):
        services = self.server.services
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        timings = services.handling_times if not path.startswith("/__test/") else None
        if timings is None:
            self._serve_timed(services)
            return
        timings.begin()
        milliseconds = None
        try:
            milliseconds = self._serve_timed(services)
        finally:
            timings.end(self.command, path, milliseconds)

    def _serve_timed(self, services):
        """Answers the request; returns the milliseconds from its parsed head to its last byte."""
        started = time.perf_counter()
        try:
            request = Request(self, services)
            response = self._answer(request, services)
        except HttpError as error:
            request = None
            response = _error_response(error)
        if request is None or not request.stream.finished:
            # Whatever of the body is left unread would be taken for the next request.
            self.close_connection = True
            response.headers["Connection"] = "close"
        self._write(response)
        return (time.perf_counter() - started) * 1000.0

    def _answer(self, request, services):
        services.witness.saw_bearer(request.header("Authorization"))
        try:
            fault = services.faults.take(request.method, request.path, request.path_with_query) \
                if not request.path.startswith("/__test/") else None
            if fault is not None:
                time.sleep(max(fault.delay_ms or 0, 0) / 1000.0)
                if fault.status is not None:
                    return _fault_response(fault)
            route, params = services.router.match(request.method, request.path)
            if route.auth:
                request.user = services.authenticate(request.header("Authorization"))
            result = route.handler(request, **params)
        except HttpError as error:
            return _error_response(error)
        except (ConnectionError, TimeoutError):
            raise  # the client is gone; there is no one to answer
        except Exception:  # the answer never carries a stack trace; the console does
            traceback.print_exc(file=sys.stderr)
            return _error_response(ApiError(500, "An error has occurred."))
        if isinstance(result, Response):
            return result
        if result is None:
            return Response(200)
        return json_response(result)

    def _write(self, response):
        source = None
        if response.file_path is not None:
            try:
                source = open(response.file_path, "rb")
            except FileNotFoundError:
                response = _error_response(not_found())
        try:
            length = os.fstat(source.fileno()).st_size if source else len(response.body)
            self.send_response(response.status)
            if response.content_type and (response.body or source):
                self.send_header("Content-Type", response.content_type)
            for name, value in response.headers.items():
                self.send_header(name, value)
            if not any(name.lower() == "content-length" for name in response.headers):
                self.send_header("Content-Length", str(length))
            else:
                # A test's own length may be a lie; the connection cannot carry another answer.
                self.close_connection = True
            self.end_headers()
            if self.command == "HEAD":
                return
            if source:
                shutil.copyfileobj(source, self.wfile, 256 * 1024)
            elif response.body:
                self.wfile.write(response.body)
        finally:
            if source:
                source.close()


def _error_response(error):
    return Response(error.status, error.body, error.content_type, dict(error.headers))


def _fault_response(fault):
    if fault.body is None:
        response = Response(fault.status)
    elif isinstance(fault.body, str):
        response = Response(fault.status, (fault.body * fault.repeat).encode("utf-8"),
                            "text/plain; charset=utf-8")
    else:
        response = json_response(fault.body, fault.status)
    response.headers.update(fault.headers)
    return response

