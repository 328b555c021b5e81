"""The three music loops: the menus, the showroom and the missions.

Each song is a table: the chords bar by bar, a rhythm for the bass (R the chord's root, O the
root an octave up, F its fifth), how the arpeggio walks the chord (1 2 3: its notes from the
bottom), the drum patterns and a written melody. The helpers below only spell these out into
the sequencer's step text, bar after bar."""

from .catalog import everywhere
from .sequencer import NOTE_NAMES, Score, Track, render

CHORDS = {  # the notes of each chord, bottom up, around middle C
    "Am": "A3 C4 E4", "F": "F3 A3 C4", "C": "C4 E4 G4", "G": "G3 B3 D4", "Dm": "D4 F4 A4",
    "E": "E3 G#3 B3", "Em": "E3 G3 B3", "D": "D4 F#4 A4", "B": "B3 D#4 F#4",
    "Dm7": "D4 F4 A4 C5", "G7": "G3 B3 D4 F4", "Cmaj7": "C4 E4 G4 B4", "Am7": "A3 C4 E4 G4",
    "Fmaj7": "F3 A3 C4 E4", "Em7": "E3 G3 B3 D4",
}
SHARP_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def shifted(note, semitones):
    """A note name moved by a number of semitones ('A2', 12 -> 'A3')."""
    name = note.rstrip("0123456789")
    octave = int(note[len(name):])
    semitone = NOTE_NAMES[name[0]] + (1 if "#" in name else -1 if name.endswith("b") else 0)
    value = 12 * octave + semitone + semitones
    return f"{SHARP_NAMES[value % 12]}{value // 12}"


def root(chord, octave):
    return shifted(CHORDS[chord].split()[0], 12 * (octave - 3))


def bass_line(chords, rhythm, octave=2):
    """The rhythm (16 tokens) played on every bar's chord."""
    bars = []
    for chord in chords:
        r = root(chord, octave)
        notes = {"R": r, "O": shifted(r, 12), "F": shifted(r, 7)}
        bars.append(" ".join(notes.get(t, t) for t in rhythm.split()))
    return " | ".join(bars)


def chord_rhythm(chords, rhythm):
    """The rhythm (16 tokens, C where the chord sounds) played with every bar's chord."""
    return " | ".join(" ".join("+".join(CHORDS[c].split()) if t == "C" else t
                               for t in rhythm.split()) for c in chords)


HELD = "C" + " -" * 15  # the chord through the bar


def arpeggio(chords, walk, octave_up=0):
    """The chord's notes in the order of `walk` (16 tokens: 1-based chord notes or '.')."""
    bars = []
    for chord in chords:
        notes = [shifted(n, 12 * octave_up) for n in CHORDS[chord].split()]
        bars.append(" ".join(notes[(int(t) - 1) % len(notes)] if t.isdigit() else t
                             for t in walk.split()))
    return " | ".join(bars)


# ---- the title menu: heroic, A minor, 112 bpm, 16 bars (about 34 s) ----

MENU_CHORDS = ["Am", "F", "C", "G"] * 2 + ["F", "G", "Am", "Am", "F", "G", "E", "E"]
MENU_MELODY = """
    E5 - - . D5 . C5 - B4 . C5 - A4 - - . | C5 - - . A4 . F4 - A4 . C5 . D5 - - . |
    E5 - - . G5 . E5 - D5 . C5 - E5 - - . | D5 - - - B4 - G4 - B4 . D5 . G5 - - . |
    E5 - - . D5 . C5 - B4 . C5 - A4 - - . | C5 - - . A4 . F4 - A4 . C5 . D5 - - . |
    E5 - - . G5 . E5 - D5 . C5 - E5 - - . | D5 - - - B4 - G4 - B4 . D5 . G5 - - . |
    A5 - - . G5 . F5 - - . E5 . C5 - - . | B4 - - . D5 . G5 - - - - . F5 . E5 . |
    E5 - - - - - - - C5 . D5 . E5 - A4 . | A4 - - - - - - - . . . . . . . . |
    A5 - - . G5 . F5 - - . E5 . C5 - - . | B4 - - . D5 . G5 - - - - . F5 . D5 . |
    E5 - - - - - - - G#4 - - - B4 - - - | E5 - - - - - - - D5 - - - B4 - - - |
"""
MENU = Score(bpm=112, bars=16, tracks=[
    Track("bass", bass_line(MENU_CHORDS, "R - . R . R R - . R . R O - R ."), gain=0.9),
    Track("pad", chord_rhythm(MENU_CHORDS, HELD), gain=0.7),
    Track("pluck", arpeggio(MENU_CHORDS, "1 2 3 2 1 2 3 2 1 2 3 2 1 2 3 2", 1), gain=0.45,
          pan=0.4),
    Track("lead", MENU_MELODY, gain=0.8, pan=-0.15),
    Track("kick", "x . . . . . x . x . . . . . . ."),
    Track("snare", ". . . . x . . . . . . . x . . x", gain=0.8),
    Track("hat", "x . x . x . x . x . x . x . x X", pan=0.3),
])

# ---- the showroom: an easy groove, 96 bpm, 16 bars (40 s) ----

SHOWROOM_CHORDS = ["Dm7", "G7", "Cmaj7", "Am7"] * 3 + ["Fmaj7", "Em7", "Dm7", "G7"]
SHOWROOM_MELODY = """
    . . A4 - C5 - D5 - - - . . F5 - E5 - | D5 - - - - - - - . . . . B4 - C5 - |
    D5 - - - E5 - G5 - - - . . E5 - D5 - | C5 - - - - - - - . . . . . . . . |
"""
SHOWROOM = Score(bpm=96, bars=16, tracks=[
    Track("bass", bass_line(SHOWROOM_CHORDS, "R - - . . . R . F - . R . . O ."), gain=0.9),
    Track("keys", chord_rhythm(SHOWROOM_CHORDS, "C - - . . . C - . . . . . . . ."), gain=0.8,
          pan=-0.2),
    Track("pluck", (". " * 64 + SHOWROOM_MELODY) * 2, gain=0.6, pan=0.25),
    Track("kick", "x . . . . . . x . . x . . . . ."),
    Track("snare", ". . . . x . . . . . . . x . . .", gain=0.6),
    Track("hat", "x . x x x . x . x . x x x . x .", gain=0.7, pan=0.3),
])

# ---- the missions: driving, E minor, 140 bpm, 16 bars (about 27 s) ----

MISSION_CHORDS = ["Em", "Em", "C", "D"] * 3 + ["C", "D", "B", "B"]
MISSION_RIFF = """
    E4 . E4 . G4 . E4 . A4 . G4 . E4 . D4 . | E4 . E4 . G4 . B4 - - . A4 . G4 . E4 . |
    C5 . B4 . G4 . E4 . G4 . A4 . B4 - - . | A4 - - . F#4 - - . D4 . F#4 . A4 - - . |
"""
MISSION_LEAD = """
    B4 - - - - - - - G4 - A4 - B4 - D5 - | E5 - - - - - - - D5 - B4 - - - - - |
    C5 - - - E5 - - - G5 - - - E5 - C5 - | D5 - - - - - A4 - F#4 - - - D5 - - - |
    B4 - - - - - - - G4 - A4 - B4 - D5 - | E5 - - - - - - - G5 - F#5 - E5 - - - |
    C5 - - - E5 - G5 - - - E5 - D5 - C5 - | D5 - - - F#5 - A5 - - - F#5 - D5 - - - |
    E5 - - - G5 - - - C5 - - - E5 - - - | F#5 - - - D5 - - - A4 - - - D5 - - - |
    D#5 - - - - - - - F#5 - - - - - - - | B4 - - - D#5 - - - F#5 - - - B5 - - - |
"""
MISSION = Score(bpm=140, bars=16, tracks=[
    Track("bass", bass_line(MISSION_CHORDS, "R . R R . R R . R . R R . R O ."), gain=0.9),
    Track("pluck", MISSION_RIFF * 3 + ". " * 64, gain=0.5, pan=0.35),
    Track("lead", ". " * 64 + MISSION_LEAD, gain=0.75, pan=-0.2),
    Track("pad", chord_rhythm(MISSION_CHORDS, HELD), gain=0.45),
    Track("kick", "x . . . x . . . x . . . x . x ."),
    Track("snare", ". . . . x . . . . . . . x . . .", gain=0.9),
    Track("hat", "x x X x x x X x x x X x x x X x", gain=0.8, pan=0.3),
    Track("crash_cymbal", "x" + " ." * 255, gain=0.8),
])

SOUNDS = [
    everywhere("menu_music", lambda rng: render(MENU, rng), quality=3),
    everywhere("showroom_music", lambda rng: render(SHOWROOM, rng), quality=3),
    everywhere("gameplay_music", lambda rng: render(MISSION, rng), quality=3),
]
