"""How a sound is listed: its clip name (the name the scenes and templates use, and its file's
name under assets/sounds/), the function that makes it, and how the game hears it.

`placed` sounds are heard where their object is: panned by its side of the listener, at full
volume within `near` metres, fading with distance and silent beyond `far`. The others (music,
menu clicks, jingles, and the sounds of the game's shared sound objects) are heard as they are,
wherever their object stands.
"""

from dataclasses import dataclass
from typing import Callable


@dataclass(frozen=True)
class Sound:
    name: str
    make: Callable  # make(rng) -> float signal at synth.RATE, mono or (frames, 2)
    placed: bool = False
    near: float = 10.0
    far: float = 120.0
    quality: int = 4  # oggenc's -q

    def settings(self):
        if not self.placed:
            return {"placed": False}
        return {"placed": True, "near": self.near, "far": self.far}


def placed(name, make, near=10.0, far=120.0):
    return Sound(name, make, placed=True, near=near, far=far)


def everywhere(name, make, quality=4):
    return Sound(name, make, quality=quality)
