#!/usr/bin/env python3
"""A stand-in for the account service and for Google's authorisation endpoint, used by the
cloud connection tests. It speaks the service's protocol on a free loopback port, which it
writes to the file named by its first argument. Tests steer it through POST /_control and
read what it saw through GET /_log.

    stand_in_service.py PORT_FILE [--tls CERT KEY]
"""
import base64
import hashlib
import http.server
import json
import os
import secrets
import ssl
import sys
import threading
import time
import urllib.parse

CLIENT_ID = "vevudurur-test.apps.googleusercontent.com"
EMAIL = "player@example.com"
STALL_SECONDS = 30


def token():
    return base64.urlsafe_b64encode(secrets.token_bytes(32)).rstrip(b"=").decode()


def s256(verifier):
    return base64.urlsafe_b64encode(hashlib.sha256(verifier.encode()).digest()).rstrip(b"=").decode()


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.reset()

    def reset(self):
        # Each endpoint's behaviour; "ok" unless a test asks for another.
        self.behaviour = {}
        self.challenges = {}      # challenge -> nonce, while unused
        self.authorisations = {}  # code -> the authorisation request's parameters, while unused
        self.sessions = {}        # access token -> e-mail address
        self.revoked = []
        self.requests = []

    def mode(self, endpoint):
        return self.behaviour.get(endpoint, "ok")


state = State()


class Handler(http.server.BaseHTTPRequestHandler):
    # As the real endpoints answer; a client that is told HTTP/1.0 may follow the redirect
    # to the loopback listener with HTTP/1.0, which the listener refuses.
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        sys.stderr.write("%s\n" % (format % args))

    # -- plumbing -------------------------------------------------------------------------
    def reply(self, status, body, content_type="application/json", extra_headers=()):
        data = body if isinstance(body, bytes) else body.encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        for name, value in extra_headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def reply_json(self, status, value):
        self.reply(status, json.dumps(value))

    def pause(self, endpoint):
        # "<endpoint>_delay_ms" holds an answer back, so a test can act while it is in flight.
        time.sleep(state.behaviour.get(endpoint + "_delay_ms", 0) / 1000.0)

    def stall(self):
        # Accepts the request and never answers, as a hung service would.
        time.sleep(STALL_SECONDS)
        self.close_connection = True

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length).decode("utf-8", "replace") if length > 0 else ""

    def record(self, body):
        entry = {
            "method": self.command,
            "path": self.path.split("?")[0],
            "accept": self.headers.get("Accept", ""),
            "content_type": self.headers.get("Content-Type", ""),
            "authorization": self.headers.get("Authorization", ""),
            "body": body,
        }
        with state.lock:
            state.requests.append(entry)

    def bearer(self):
        value = self.headers.get("Authorization", "")
        return value[len("Bearer "):] if value.startswith("Bearer ") else None

    def speaks_protocol(self, body, expect_body=None):
        # Every service request asks for JSON; every POST sends JSON.
        if self.headers.get("Accept") != "application/json":
            return False
        if self.command == "POST":
            if self.headers.get("Content-Type") != "application/json":
                return False
            if expect_body is not None and body != expect_body:
                return False
        return True

    # -- verbs ----------------------------------------------------------------------------
    def do_GET(self):
        path, _, query = self.path.partition("?")
        body = ""
        if not path.startswith("/_"):
            self.record(body)
        if path == "/_log":
            with state.lock:
                return self.reply_json(200, {"requests": state.requests, "revoked": state.revoked})
        if path == "/health":
            return self.health()
        if path == "/o/oauth2/v2/auth":
            return self.authorise(urllib.parse.parse_qs(query, keep_blank_values=True))
        if path == "/v1/me":
            return self.me(body)
        self.reply_json(404, {"error": "not_found"})

    def do_POST(self):
        path = self.path.partition("?")[0]
        body = self.read_body()
        if path == "/_control":
            with state.lock:
                request = json.loads(body)
                if request.pop("reset", False):
                    state.reset()
                state.behaviour.update(request)
            return self.reply_json(200, {})
        self.record(body)
        if path == "/v1/auth/challenge":
            return self.challenge(body)
        if path == "/v1/auth/google":
            return self.exchange(body)
        if path == "/v1/auth/logout":
            return self.logout(body)
        self.reply_json(404, {"error": "not_found"})

    # -- endpoints ------------------------------------------------------------------------
    def health(self):
        mode = state.mode("health")
        self.pause("health")
        if not self.speaks_protocol(""):
            return self.reply_json(400, {"error": "bad_request"})
        if mode == "stall":
            return self.stall()
        if isinstance(mode, dict):
            return self.reply(mode["status"], mode["body"])
        self.reply_json(200, {"service": "vevudurur-api", "database": True, "status": "foundation_ready",
                              "version": "stand-in-1", "customer_features_enabled": False})

    def challenge(self, body):
        mode = state.mode("challenge")
        self.pause("challenge")
        if not self.speaks_protocol(body, "{}"):
            return self.reply_json(400, {"error": "bad_request"})
        if mode == "stall":
            return self.stall()
        if mode == "unavailable":
            return self.reply_json(500, {"error": "unavailable"})
        challenge, nonce = token(), token()
        with state.lock:
            state.challenges[challenge] = nonce
        client_id = "someone-else.apps.googleusercontent.com" if mode == "wrong-client" else CLIENT_ID
        if mode == "bad-nonce":
            nonce = nonce[:42]
        self.reply_json(200, {"client_id": client_id, "challenge": challenge, "nonce": nonce})

    def authorise(self, query):
        def single(name):
            values = query.get(name, [])
            return values[0] if len(values) == 1 else None

        redirect = single("redirect_uri") or ""
        with state.lock:
            nonce_known = single("nonce") in state.challenges.values()
        valid = (single("client_id") == CLIENT_ID and single("response_type") == "code"
                 and single("scope") == "openid email" and single("code_challenge_method") == "S256"
                 and len(single("code_challenge") or "") == 43 and single("state") and nonce_known
                 and redirect.startswith("http://127.0.0.1:") and redirect.endswith("/"))
        if not valid:
            return self.reply(400, "<p>Invalid authorisation request.</p>", "text/html")
        mode = state.mode("authorize")
        if mode == "deny":
            target = redirect + "?" + urllib.parse.urlencode({"error": "access_denied", "state": single("state")})
        else:
            code = "4/" + token()
            with state.lock:
                state.authorisations[code] = {name: single(name) for name in
                                              ("client_id", "redirect_uri", "nonce", "code_challenge")}
            target = redirect + "?" + urllib.parse.urlencode({"state": single("state"), "code": code})
        self.reply(302, "", "text/html", [("Location", target)])

    def exchange(self, body):
        mode = state.mode("exchange")
        self.pause("exchange")
        if not self.speaks_protocol(body):
            return self.reply_json(400, {"error": "bad_request"})
        if mode == "stall":
            return self.stall()
        if mode == "unavailable":
            return self.reply_json(503, {"error": "google_unavailable"})
        try:
            pairs = json.loads(body, object_pairs_hook=lambda p: p)
            fields = dict(pairs)
        except ValueError:
            return self.reply_json(400, {"error": "bad_request"})
        in_order = [name for name, _ in pairs] == ["challenge", "code", "code_verifier", "redirect_uri"]
        with state.lock:
            nonce = state.challenges.pop(fields.get("challenge"), None)
            grant = state.authorisations.pop(fields.get("code"), None)
        valid = (in_order and nonce is not None and grant is not None and grant["nonce"] == nonce
                 and grant["client_id"] == CLIENT_ID and grant["redirect_uri"] == fields.get("redirect_uri")
                 and s256(fields.get("code_verifier", "")) == grant["code_challenge"])
        if not valid:
            return self.reply_json(400, {"error": "invalid_grant"})
        access_token = token()
        with state.lock:
            state.sessions[access_token] = EMAIL
        if mode == "bad-token":
            access_token = access_token + "="
        self.reply_json(200, {"access_token": access_token, "token_type": "Bearer"})

    def me(self, body):
        mode = state.mode("me")
        self.pause("me")
        if not self.speaks_protocol(body):
            return self.reply_json(400, {"error": "bad_request"})
        if mode == "stall":
            return self.stall()
        if mode == "error-500":
            return self.reply_json(500, {"error": "internal"})
        if mode in ("expired-401", "expired-403"):
            return self.reply_json(int(mode[-3:]), {"error": "session_expired"})
        with state.lock:
            email = state.sessions.get(self.bearer())
        if email is None:
            return self.reply_json(401, {"error": "session_expired"})
        self.reply_json(200, {"email": "" if mode == "no-email" else email})

    def logout(self, body):
        mode = state.mode("logout")
        self.pause("logout")
        if not self.speaks_protocol(body, "{}"):
            return self.reply_json(400, {"error": "bad_request"})
        if mode == "stall":
            return self.stall()
        if mode == "error-500":
            return self.reply_json(500, {"error": "internal"})
        with state.lock:
            live = state.sessions.pop(self.bearer(), None) is not None
            if live:
                state.revoked.append(self.bearer())
        self.reply_json(200 if live else 401, {})


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if len(sys.argv) == 5 and sys.argv[2] == "--tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    port_file = sys.argv[1]
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(port_file + ".tmp", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
