// The application runs only as the page itself. Loaded inside a frame it would start without the
// stored document yet with the shell's bridge at hand, and could save an empty farm over the
// real one; throwing here stops every module that imports this one before it runs.
if (window.top !== window) {
  throw new Error('Orvane Ploverly runs only as the top-level page.');
}
