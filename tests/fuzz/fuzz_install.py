"""What the compiler fuzzes share: a scratch installation of zelv and a console
compile of one program in it."""
import os, re, shutil, subprocess


def make_install(dist, scratch):
    """A fresh scratch folder holding zelv and its internal folder; the environment
    for headless compiles in it."""
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(os.path.join(scratch, "internal", "temp"))
    shutil.copy(os.path.join(dist, "zelv"), scratch)
    # Real folders with linked files: the build writes to "../../" of internal/c.
    # The shell copies of the installation's instances (vxx2.cpp, ...), renamed
    # into place while other tests build there, are left.
    runtime, here = os.path.join(dist, "internal", "c"), os.path.join(scratch, "internal", "c")
    os.makedirs(here)
    for entry in sorted(os.listdir(runtime)):
        if not re.match(r"vxx\d", entry):
            subprocess.run(["cp", "-rs", os.path.join(os.path.abspath(runtime), entry), here], check=True)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.pop("ZELV_SCRIPT", None)
    return env


def compile_program(scratch, env, name, text, timeout):
    """zelv -c of text as NAME.bas: the exit code ("hang" after timeout seconds)
    and the text screen it left."""
    with open(os.path.join(scratch, name + ".bas"), "w", encoding="latin-1") as f:
        f.write(text)
    screen = os.path.join(scratch, name + ".screen")
    try:
        r = subprocess.run(["./zelv", "-c", name + ".bas"], cwd=scratch, env=dict(env, ZELV_SCREEN=screen),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)
        code = r.returncode
    except subprocess.TimeoutExpired:
        code = "hang"
    shown = open(screen, encoding="utf-8", errors="replace").read() if os.path.exists(screen) else ""
    return code, shown


def remove_program(scratch, name):
    """The files of a program that passed: its source, its screen, its executable."""
    for leftover in (name + ".bas", name + ".screen", name):
        path = os.path.join(scratch, leftover)
        if os.path.exists(path):
            os.remove(path)
