#!/usr/bin/env python3
"""Many devices delivering their analytics to one collector at once, as scripts/load_run.sh runs it.

Each device has its own random install id and numbers its events from 1; it posts them in gzip batches
in the desktop's envelope, with the key in its header, one connection a batch (a phone's radio seldom
keeps one), and tries a batch again after a short wait when the answer is not a 2xx. A share of the
batches is sent twice, as when an answer is lost on the way back, so the run also shows that a
resent batch is stored once. Prints one JSON line: what was sent and the answer times.

usage: load_devices.py URL KEY --devices N --batches B --events E [--workers W] [--processes P] [--resend R]
"""
import argparse
import gzip
import http.client
import json
import multiprocessing
import os
import random
import threading
import time
import urllib.parse

DAY_MS = 86_400_000


def event_line(rng, n):
    """An event as the game's services shape it: mostly taps, some purchases, levels and sessions."""
    pick = rng.random()
    if pick < 0.70:
        return '{"service":"design","kind":"design","eventId":"TAP CLICKED"}'
    if pick < 0.85:
        part = rng.choice(["Head", "Body", "Legs", "Tail"])
        return json.dumps({"service": "param", "kind": "event", "name": "PART BOUGHT",
                           "params": {"part": part, "price": str(rng.randint(10, 99999))}, "timed": False},
                          separators=(",", ":"))
    if pick < 0.95:
        return json.dumps({"service": "app", "kind": "app_event", "name": "Level Complete",
                           "params": {"levelNumber": 1 + n % 40}}, separators=(",", ":"))
    return '{"service":"app","kind":"activate_app"}'


def envelope(install_id, first_seq, count, start_ms, rng):
    events = []
    for i in range(count):
        seq = first_seq + i
        events.append('{"seq":%d,"at":%d,"event":%s}' % (seq, start_ms + seq * 1500, event_line(rng, seq)))
    return ('{"installId":"%s","dropped":0,"events":[%s]}' % (install_id, ",".join(events))).encode()


def post(target, key, body):
    """The status and the seconds until the answer; status 0 when none came."""
    started = time.perf_counter()
    conn = http.client.HTTPConnection(target.hostname, target.port, timeout=30)
    try:
        conn.request("POST", target.path, body=body, headers={
            "Content-Type": "application/json", "Content-Encoding": "gzip", "X-Hybridlab-Key": key})
        answer = conn.getresponse()
        answer.read()
        return answer.status, time.perf_counter() - started
    except OSError:
        return 0, time.perf_counter() - started
    finally:
        conn.close()


def run_devices(args, first_device, device_count, seed):
    rng = random.Random(seed)
    target = urllib.parse.urlsplit(args.url)
    devices = []
    # The devices' first days spread over the last two days, so their events fill two partitions.
    now_ms = int(time.time() * 1000)
    for _ in range(device_count):
        devices.append({"id": "%032x" % rng.getrandbits(128), "start": now_ms - rng.randint(DAY_MS, 2 * DAY_MS),
                        "next": 0})
    # Each device posts its batches in order; the devices take turns through a shared queue.
    work = [(d, b) for b in range(args.batches) for d in range(device_count)]
    lock = threading.Lock()
    out = {"latencies": [], "sent_events": 0, "posts": 0, "resent": 0, "retries": 0, "refused": 0}

    def worker(wid):
        local_rng = random.Random(seed * 1000 + wid)
        latencies = []
        sent = posts = resent = retries = refused = 0
        while True:
            with lock:
                if not work:
                    break
                d, b = work.pop()
            device = devices[d]
            body = gzip.compress(envelope(device["id"], 1 + b * args.events, args.events, device["start"], local_rng), 6)
            times = 2 if local_rng.random() < args.resend else 1
            for attempt in range(times):
                while True:
                    status, seconds = post(target, args.key, body)
                    latencies.append(seconds)
                    posts += 1
                    if 200 <= status < 300:
                        break
                    if 400 <= status < 500 and status not in (408, 429):
                        refused += 1
                        break
                    retries += 1
                    time.sleep(0.2 + local_rng.random() * 0.3)
                if attempt:
                    resent += 1
            sent += args.events
        with lock:
            out["latencies"].extend(latencies)
            out["sent_events"] += sent
            out["posts"] += posts
            out["resent"] += resent
            out["retries"] += retries
            out["refused"] += refused

    # The queue is popped from its end: reverse it so that each device's batches go out in order.
    work.reverse()
    threads = [threading.Thread(target=worker, args=(w,)) for w in range(args.workers)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("url")
    parser.add_argument("key")
    parser.add_argument("--devices", type=int, default=1000)
    parser.add_argument("--batches", type=int, default=10, help="batches per device")
    parser.add_argument("--events", type=int, default=100, help="events per batch")
    parser.add_argument("--workers", type=int, default=16, help="connections at once per process")
    parser.add_argument("--processes", type=int, default=4)
    parser.add_argument("--resend", type=float, default=0.02, help="share of batches sent twice")
    args = parser.parse_args()

    per = -(-args.devices // args.processes)
    shares = [(p * per, min(per, args.devices - p * per)) for p in range(args.processes) if p * per < args.devices]
    started = time.perf_counter()
    with multiprocessing.Pool(len(shares)) as pool:
        results = pool.starmap(run_devices, [(args, first, count, 1 + i) for i, (first, count) in enumerate(shares)])
    wall = time.perf_counter() - started
    latencies = sorted(x for r in results for x in r["latencies"])
    q = lambda p: latencies[min(len(latencies) - 1, int(p * len(latencies)))] if latencies else 0
    print(json.dumps({
        "devices": args.devices, "events_sent": sum(r["sent_events"] for r in results),
        "posts": sum(r["posts"] for r in results), "resent_batches": sum(r["resent"] for r in results),
        "retries": sum(r["retries"] for r in results), "refused": sum(r["refused"] for r in results),
        "wall_seconds": round(wall, 2), "p50_ms": round(q(0.50) * 1000, 1), "p99_ms": round(q(0.99) * 1000, 1),
        "max_ms": round(latencies[-1] * 1000, 1) if latencies else 0,
    }))


if __name__ == "__main__":
    main()
