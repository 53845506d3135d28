// The page around the game: launch flags from the address, the data folder in the browser's
// persistent storage (IndexedDB), the console lines, and audio that starts on the first touch.
//   ?autoplay           plays the autoplay (as --autoplay)
//   ?script=PATH        runs a scenario script from the packed files (as --script PATH)
//   ?fps=N&seed=N       passed on as --fps / --seed
//   ?layout-check       with ?autoplay: checks the layout at the page's size (as --layout-check)
//   ?stop-after=TEXT    with ?autoplay: ends the play after that milestone (as --stop-after)
//   ?world-scale=S      draws the 3D world at S (0.25 to 1) of the canvas's size along each side,
//                       stretched over it under the full-size UI (default: see worldScale below)
//   ?picture-at=A|B     with ?autoplay: holds the play still on the first frame drawn after each
//                       of those milestones until Module.pictureHold is set back to 0 (the browser
//                       test takes its pictures so; the play runs many times faster than real time)
"use strict";
(function () {
  const query = new URLSearchParams(window.location.search);
  const dataDir = "/data";
  const args = ["--data-dir", dataDir];
  if (query.has("autoplay")) args.push("--autoplay");
  if (query.has("layout-check")) args.push("--layout-check");
  if (query.get("script")) args.push("--script", query.get("script"));
  for (const flag of ["fps", "seed", "stop-after"]) if (query.get(flag)) args.push("--" + flag, query.get(flag));

  // A phone's or a software GPU pays for every pixel of the 3D world it shades: the world is drawn
  // into at most WORLD_PIXELS pixels (as a 960 × 540 screen has), stretched over the canvas under
  // the UI, which keeps every pixel. The size is the screen's when the page loads.
  const WORLD_PIXELS = 960 * 540;
  function fittingWorldScale() {
    const ratio = window.devicePixelRatio || 1;
    const pixels = window.innerWidth * ratio * window.innerHeight * ratio;
    return pixels > WORLD_PIXELS ? Math.sqrt(WORLD_PIXELS / pixels) : 1;
  }
  const worldScale = query.has("world-scale") ? Number(query.get("world-scale")) : fittingWorldScale();

  // A printed milestone line ("[t=35.6] car boarded", maybe with details in brackets) that is to be
  // pictured asks the game to hold; one that was skipped is not pictured.
  const pictureAt = (query.get("picture-at") || "").split("|").filter(Boolean);
  function asksForPicture(line) {
    const m = /^\[t=[0-9.]+\] (.*)$/.exec(line);
    if (!m || m[1].includes("(skipped:")) return false;
    return pictureAt.includes(m[1].replace(/\s*\(.*\)$/, "").trim());
  }

  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  const started = performance.now();

  // Writes to the data folder land in memory; a sync writes them through to IndexedDB. A sync
  // asked for while one runs is made once that one ends.
  const sync = { running: false, again: false, done: 0, failed: 0 };
  function syncDataFolder() {
    if (sync.running) { sync.again = true; return; }
    sync.running = true;
    FS.syncfs(false, function (error) {
      sync.running = false;
      if (error) { sync.failed++; console.error("streetline: saving the data folder failed: " + error); }
      else sync.done++;
      if (sync.again) { sync.again = false; syncDataFolder(); }
    });
  }

  // Browsers start audio only after a gesture: resume SDL's audio context on the first touch,
  // click or key.
  function startAudio() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === "suspended") context.resume();
    if (!context || context.state !== "suspended") {
      for (const type of ["pointerdown", "touchend", "keydown"]) window.removeEventListener(type, startAudio, true);
    }
  }
  for (const type of ["pointerdown", "touchend", "keydown"]) window.addEventListener(type, startAudio, true);

  window.Module = {
    arguments: args,
    canvas: canvas,
    worldScale: worldScale,
    pictureHold: 0,
    print: function (text) {
      if (pictureAt.length && asksForPicture(text)) Module.pictureHold = 1;
      console.log(text);
    },
    printErr: function (text) { console.info(text); },
    syncDataFolder: syncDataFolder,
    syncState: sync,
    preRun: [function () {
      FS.mkdir(dataDir);
      FS.mount(IDBFS, {}, dataDir);
      Module.addRunDependency("data-folder");
      FS.syncfs(true, function (error) {
        if (error) console.error("streetline: loading the data folder failed: " + error);
        Module.removeRunDependency("data-folder");
      });
    }],
    onRuntimeInitialized: function () {
      status.style.display = "none";
      Module.loadSeconds = (performance.now() - started) / 1000;
      console.info("streetline: started in " + Module.loadSeconds.toFixed(2) + " s");
    },
    setStatus: function (text) { if (text) status.textContent = text; },
    onAbort: function (what) { status.textContent = "The game stopped: " + what; status.style.display = ""; },
  };

  // Whatever is unsaved goes through when the page is hidden or left (a phone's app switch).
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden" && window.FS) syncDataFolder();
  });
  canvas.addEventListener("webglcontextlost", function (e) {
    e.preventDefault();
    status.textContent = "The graphics context was lost; reload the page";
    status.style.display = "";
  });
})();
