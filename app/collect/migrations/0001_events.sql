-- Every event a device delivered, one row each, kept once per install and sequence number.
-- Partitioned by the day the event was made on the device (UTC); the collector adds each day's
-- partition when its first event arrives. A resent event carries the same day, so the key that
-- includes it keeps one copy.
CREATE TABLE events (
    install_id  text        NOT NULL,
    seq         bigint      NOT NULL,
    at          timestamptz NOT NULL,
    day         date        NOT NULL,
    service     text        NOT NULL,
    kind        text        NOT NULL,
    name        text        NOT NULL,
    body        jsonb       NOT NULL,
    received_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (install_id, seq, day)
) PARTITION BY RANGE (day);

CREATE INDEX events_install_at ON events (install_id, at);

-- Events a device's outbox had to throw away while it could not deliver, as its next batch said.
CREATE TABLE drops (
    install_id  text        NOT NULL,
    first_seq   bigint      NOT NULL,
    dropped     bigint      NOT NULL,
    received_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (install_id, first_seq)
);
