#!/usr/bin/env python3
"""Run the local Quorvath-compatible server.

    python3 devserver/server.py --port PORT --data DIR [--test-control] [--token-lifetime SECONDS]
                                [--tls-cert PEM --tls-key PEM]

With port 0 a free port is chosen; the first line of output names the address either way.
"""

import argparse
import http.server
import os
import signal
import ssl
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from quorvath.app import Handler  # noqa: E402 - the path above must come first
from quorvath.services import Services  # noqa: E402

BIND_ADDRESS = "127.0.0.1"


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    # Many clients (and tests) open connections in bursts.
    request_queue_size = 64

    def __init__(self, port, services):
        super().__init__((BIND_ADDRESS, port), Handler)
        self.services = services

    def handle_error(self, request, client_address):
        """A client that hangs up or stalls is no server fault; anything else is printed."""
        if isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError, ssl.SSLError)):
            return
        super().handle_error(request, client_address)


def parse_args(argv):
    parser = argparse.ArgumentParser(description="Local Quorvath-compatible server for tests "
                                                 "and first runs.")
    parser.add_argument("--port", type=int, required=True, help="port to listen on; 0 = any free")
    parser.add_argument("--data", required=True, help="directory for the database and files")
    parser.add_argument("--test-control", action="store_true",
                        help="enable the /__test/ control API (never in real use)")
    parser.add_argument("--token-lifetime", type=int, default=3600, metavar="SECONDS",
                        help="lifetime of access tokens (default 3600)")
    parser.add_argument("--tls-cert", metavar="PEM",
                        help="serve https with this certificate chain (for tests of private CAs)")
    parser.add_argument("--tls-key", metavar="PEM", help="the private key of --tls-cert")
    args = parser.parse_args(argv)
    if args.token_lifetime <= 0:
        parser.error("--token-lifetime must be positive")
    if bool(args.tls_cert) != bool(args.tls_key):
        parser.error("--tls-cert and --tls-key go together")
    return args


def serve_tls(server, cert, key):
    """Wraps the listening socket; each handshake runs in its request's thread, on first read."""
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)


def _stop(signum, frame):
    raise SystemExit(0)


def main(argv=None):
    args = parse_args(argv)
    os.makedirs(args.data, exist_ok=True)
    services = Services(args.data, args.token_lifetime, args.test_control)
    server = Server(args.port, services)
    port = server.server_address[1]
    scheme = "http"
    if args.tls_cert:
        serve_tls(server, args.tls_cert, args.tls_key)
        scheme = "https"
    services.base_url = f"{scheme}://{BIND_ADDRESS}:{port}"
    print(f"listening on {services.base_url}", flush=True)
    signal.signal(signal.SIGTERM, _stop)
    try:
        server.serve_forever()
    except (KeyboardInterrupt, SystemExit):
        pass
    finally:
        server.server_close()
        services.store.close()


if __name__ == "__main__":
    main()
