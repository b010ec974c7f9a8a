"""The armature export of a monster: one bone whose picture changes at each
pose, and at every change a frame event named by the table frame it shows,
so the hit shapes the battle picks always belong to the picture on screen."""

from . import export as E

NAMED = ("Attack_action_callback", "Attack_end", "Jump_action_callback", "Jump_end")


def monster_export(design, built, export_name, frame_rate=24):
    ex = E.Export(export_name, frame_rate)
    image_of = {}
    for n, s in enumerate(design.frames, 1):
        if s.pose not in image_of:
            name = f"frame_{n:02d}"
            fr = built.frames[s.pose]
            ex.image(name, fr.img, fr.pivot)
            image_of[s.pose] = name
    first = image_of[design.frames[0].pose]
    ex.bone("root")
    ex.bone("body", parent="root", display=first)
    for anim, (loop, steps) in design.anims.items():
        keys, events = [], []
        f = 0
        for step in steps:
            frame_no, dur = step[0], step[1]
            extra = step[2] if len(step) > 2 else ()
            pose = design.frames[frame_no - 1].pose
            keys.append({"frame": f, "display": image_of[pose], "tween": False})
            events.append((f, str(frame_no)))
            for e in extra:
                if e not in NAMED:
                    raise ValueError(e)
                events.append((f, e))
            f += dur
        ex.animation(anim, f, loop, {"body": keys}, events)
    return ex
