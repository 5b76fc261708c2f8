#!/usr/bin/env python3
"""Writes the mascot's vector animations (Lottie JSON) into assets/vexi/.

Vexi is a violet drop with big eyes. Every animation is built from the same
parts so the screens can switch between them without a jump: the body, the
eyes, the smile, one arm and an optional badge (sync ring, check, gear).
Run from the repository root: scripts/make_vexi_animations.py
"""
import json
import math
import os

FPS = 30
SIZE = 512
VIOLET = [0.545, 0.361, 0.965, 1]
VIOLET_DARK = [0.486, 0.227, 0.929, 1]
WHITE = [1, 1, 1, 1]
INK = [0.09, 0.09, 0.13, 1]
GREEN = [0.204, 0.827, 0.600, 1]
BLUE = [0.376, 0.647, 0.980, 1]
AMBER = [0.984, 0.749, 0.141, 1]
PINK = [0.957, 0.447, 0.714, 1]


def static(value):
    return {"a": 0, "k": value}


def animated(frames):
    """frames: list of (time, value); eased in and out."""
    keys = []
    for index, (time, value) in enumerate(frames):
        value = value if isinstance(value, list) else [value]
        key = {"t": time, "s": value}
        if index < len(frames) - 1:
            n = len(value)
            key["i"] = {"x": [0.4] * n, "y": [1] * n}
            key["o"] = {"x": [0.6] * n, "y": [0] * n}
        keys.append(key)
    return {"a": 1, "k": keys}


def transform(p=(256, 256), a=(0, 0), s=None, r=None, o=None):
    def prop(value, default):
        if value is None:
            return static(default)
        return value if isinstance(value, dict) else static(value)

    return {
        "o": prop(o, 100),
        "r": prop(r, 0),
        "p": prop(p if isinstance(p, dict) else list(p) + [0], None),
        "a": static(list(a) + [0]),
        "s": prop(s, [100, 100, 100]),
    }


def group(items, name="g"):
    items = list(items) + [{
        "ty": "tr", "p": static([0, 0]), "a": static([0, 0]), "s": static([100, 100]),
        "r": static(0), "o": static(100), "sk": static(0), "sa": static(0)}]
    return {"ty": "gr", "nm": name, "it": items}


def ellipse(size, at=(0, 0)):
    return {"ty": "el", "p": static(list(at)), "s": size if isinstance(size, dict) else static(list(size))}


def rect(size, at=(0, 0), radius=0):
    return {"ty": "rc", "p": static(list(at)), "s": static(list(size)), "r": static(radius)}


def path(points, closed=False):
    zero = [[0, 0] for _ in points]
    return {"ty": "sh", "ks": static({"c": closed, "v": [list(p) for p in points], "i": zero, "o": zero})}


def curve(points, ins, outs, closed=False):
    return {"ty": "sh", "ks": static({"c": closed, "v": points, "i": ins, "o": outs})}


def fill(colour, opacity=100):
    return {"ty": "fl", "c": static(colour), "o": static(opacity), "r": 1}


def stroke(colour, width, opacity=100):
    return {"ty": "st", "c": static(colour), "o": static(opacity), "w": static(width), "lc": 2, "lj": 2}


def trim(start, end, offset=None):
    return {"ty": "tm", "s": start if isinstance(start, dict) else static(start),
            "e": end if isinstance(end, dict) else static(end),
            "o": offset if isinstance(offset, dict) else static(offset or 0), "m": 1}


class Animation:
    def __init__(self, name, frames):
        self.name = name
        self.frames = frames
        self.layers = []

    def layer(self, name, shapes, ks, parent=None):
        index = len(self.layers) + 1
        layer = {"ddd": 0, "ind": index, "ty": 4, "nm": name, "sr": 1, "ks": ks, "ao": 0,
                 "shapes": shapes, "ip": 0, "op": self.frames, "st": 0, "bm": 0}
        if parent:
            layer["parent"] = parent
        self.layers.append(layer)
        return index

    def json(self):
        # Lottie draws the first layer on top: the list is kept bottom-up here.
        return {"v": "5.7.4", "fr": FPS, "ip": 0, "op": self.frames, "w": SIZE, "h": SIZE,
                "nm": self.name, "ddd": 0, "assets": [], "layers": list(reversed(self.layers))}


def body_shapes():
    # A drop: round at the bottom, a soft point at the top.
    k = 0.5523
    r = 120
    top = [0, -150]
    points = [top, [r, 10], [0, 130], [-r, 10]]
    ins = [[-40, 0], [0, -k * r * 1.2], [k * r, 0], [0, k * r]]
    outs = [[40, 0], [0, k * r], [-k * r, 0], [0, -k * r * 1.2]]
    # Shapes of a layer are drawn last-first: the body goes last.
    return [
        group([ellipse((36, 22), (-62, -40)), fill(WHITE, 35)], "shine"),
        group([ellipse((150, 40), (0, 100)), fill(VIOLET_DARK, 35)], "belly shade"),
        group([curve(points, ins, outs, True), fill(VIOLET)], "body"),
    ]


def add_mascot(anim, body_ks, blink_at=(), smile_open=False, arm_rotation=None, arm_side=1):
    body = anim.layer("body", body_shapes(), body_ks)
    # The arm is behind the face but in front of the body.
    arm_ks = transform(p=(arm_side * 110, 20), a=(0, 0),
                       r=arm_rotation if arm_rotation is not None else 20 * arm_side)
    anim.layer("arm", [group([path([(0, 0), (arm_side * 60, -30)]), stroke(VIOLET_DARK, 26)], "arm"),
                       group([ellipse((34, 34), (arm_side * 62, -32)), fill(VIOLET)], "hand")],
               arm_ks, parent=body)
    if blink_at:
        keys = []
        for t in blink_at:
            keys += [(t, [100, 100]), (t + 3, [100, 10]), (t + 6, [100, 100])]
        eye_scale = animated([(0, [100, 100])] + keys)
    else:
        eye_scale = static([100, 100])
    for side in (-1, 1):
        anim.layer("eye", [group([ellipse((9, 9), (9, -2)), fill(WHITE)], "glint"),
                           group([ellipse((24, 30), (4, 6)), fill(INK)], "pupil"),
                           group([ellipse((52, 62)), fill(WHITE)], "white")],
                   transform(p=(side * 44, -20), s=eye_scale), parent=body)
    if smile_open:
        smile = [group([curve([[-26, 0], [26, 0]], [[0, 0], [0, 0]], [[0, 34], [0, 0]], False),
                        curve([[-26, 0], [0, 30], [26, 0]], [[0, 0], [-18, 0], [0, 18]],
                              [[0, 18], [18, 0], [0, 0]], True), fill(INK)], "mouth")]
    else:
        smile = [group([curve([[-22, 0], [22, 0]], [[0, 0], [-12, 14]], [[12, 14], [0, 0]]),
                        stroke(INK, 7)], "smile")]
    anim.layer("smile", smile, transform(p=(0, 40)), parent=body)
    anim.layer("cheeks", [group([ellipse((22, 12), (-78, 28)), fill(PINK, 45)], "left"),
                          group([ellipse((22, 12), (78, 28)), fill(PINK, 45)], "right")],
               transform(p=(0, 0)), parent=body)
    return body


def bob(frames, height=10, base=(256, 270)):
    half = frames // 2
    return animated([(0, [base[0], base[1], 0]), (half, [base[0], base[1] - height, 0]),
                     (frames, [base[0], base[1], 0])])


def sync_ring(anim, frames, turns=1, appear=None, colour=BLUE):
    rotation = animated([(0, 0), (frames, 360 * turns)])
    shapes = []
    for start in (0, 50):
        shapes.append(group([ellipse((420, 420)), trim(start, start + 32), stroke(colour, 14)], "arc"))
    scale = animated([(0, [0, 0, 100]), (appear, [100, 100, 100])]) if appear else static([100, 100, 100])
    anim.layer("ring", shapes, transform(p=(256, 262), r=rotation, s=scale))


def check_badge(anim, frames, pop_at):
    scale = animated([(0, [0, 0, 100]), (pop_at, [0, 0, 100]), (pop_at + 8, [120, 120, 100]),
                      (pop_at + 14, [100, 100, 100]), (frames, [100, 100, 100])])
    draw = animated([(0, 0), (pop_at + 6, 0), (pop_at + 16, 100), (frames, 100)])
    anim.layer("badge", [
        group([path([(-22, 2), (-6, 18), (24, -14)]), trim(0, draw), stroke(WHITE, 10)], "check"),
        group([ellipse((84, 84)), fill(GREEN)], "disc"),
    ], transform(p=(372, 150), s=scale))


def write(anim):
    out = os.path.join("assets", "vexi", anim.name + ".json")
    with open(out, "w") as f:
        json.dump(anim.json(), f, separators=(",", ":"))
        f.write("\n")


def hello():
    frames = 75  # 2.5 s
    anim = Animation("vexi_ola", frames)
    wave = animated([(0, -10), (12, -55), (22, -5), (32, -55), (42, -5), (52, -55), (64, -20),
                     (frames, -20)])
    scale = animated([(0, [80, 80, 100]), (10, [104, 96, 100]), (18, [100, 100, 100]),
                      (frames, [100, 100, 100])])
    add_mascot(anim, transform(p=(256, 270), s=scale), smile_open=True, arm_rotation=wave)
    write(anim)


def idle():
    frames = 120  # 4 s
    anim = Animation("vexi_parada", frames)
    add_mascot(anim, transform(p=bob(frames, 8)), blink_at=(50, 100), arm_rotation=animated(
        [(0, 20), (60, 10), (frames, 20)]))
    write(anim)


def sync_intro():
    frames = 36  # 1.2 s
    anim = Animation("vexi_sincronizando_inicio", frames)
    sync_ring(anim, frames, turns=0.25, appear=18)
    add_mascot(anim, transform(p=animated([(0, [256, 270, 0]), (12, [256, 250, 0]),
                                            (frames, [256, 270, 0])])),
               arm_rotation=animated([(0, 20), (frames, -30)]))
    write(anim)


def syncing():
    frames = 120  # 4 s, played in two halves
    anim = Animation("vexi_sincronizando", frames)
    sync_ring(anim, frames, turns=1)
    add_mascot(anim, transform(p=bob(frames // 2, 10)), blink_at=(40, 100),
               arm_rotation=animated([(0, -30), (30, -40), (60, -30), (90, -40), (frames, -30)]))
    write(anim)


def sync_done():
    frames = 36  # 1.2 s
    anim = Animation("vexi_sincronizado", frames)
    anim.layer("ring", [group([ellipse((420, 420)), stroke(GREEN, 14, 60)], "ring")],
               transform(p=(256, 262), s=animated([(0, [100, 100, 100]), (12, [110, 110, 100]),
                                                   (frames, [104, 104, 100])])))
    add_mascot(anim, transform(p=animated([(0, [256, 270, 0]), (10, [256, 220, 0]),
                                            (20, [256, 270, 0]), (frames, [256, 270, 0])])),
               smile_open=True, arm_rotation=animated([(0, -30), (10, -70), (frames, -60)]))
    check_badge(anim, frames, 8)
    write(anim)


def updating():
    frames = 90  # 3 s loop
    anim = Animation("vexi_atualizando", frames)
    sync_ring(anim, frames, turns=1, colour=AMBER)
    add_mascot(anim, transform(p=bob(frames, 6)), blink_at=(60,),
               arm_rotation=animated([(0, -20), (45, -45), (frames, -20)]))
    write(anim)


def all_set():
    frames = 45  # 1.5 s
    anim = Animation("vexi_tudo_pronto", frames)
    for i, colour in enumerate((AMBER, GREEN, BLUE, PINK, AMBER, GREEN)):
        angle = math.radians(-150 + i * 24)
        end = [256 + 210 * math.cos(angle), 250 + 210 * math.sin(angle), 0]
        anim.layer("confetti", [group([rect((14, 22), radius=3), fill(colour)], "bit")],
                   transform(p=animated([(0, [256, 250, 0]), (24, end), (frames, end)]),
                             r=animated([(0, 0), (frames, 270)]),
                             o=animated([(0, 0), (6, 100), (frames, 100)])))
    add_mascot(anim, transform(p=animated([(0, [256, 270, 0]), (12, [256, 236, 0]),
                                            (24, [256, 270, 0]), (frames, [256, 270, 0])])),
               smile_open=True, arm_rotation=animated([(0, 20), (12, -60), (frames, -50)]))
    check_badge(anim, frames, 12)
    write(anim)


if __name__ == "__main__":
    for make in (hello, idle, sync_intro, syncing, sync_done, updating, all_set):
        make()
