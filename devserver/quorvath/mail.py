"""The outbox: mails the server would send are kept here for tests to read."""


def send(db, recipient, subject, body, code=None):
    db.execute("INSERT INTO mail (recipient, subject, body, code) VALUES (?, ?, ?, ?)",
               (recipient.strip().lower(), subject, body, code))


def outbox(db, recipient):
    rows = db.execute("SELECT recipient, subject, body, code FROM mail WHERE recipient = ? "
                      "ORDER BY id", (recipient.strip().lower(),)).fetchall()
    return [{"to": r["recipient"], "subject": r["subject"], "body": r["body"], "code": r["code"]}
            for r in rows]
