// The page's mutation run (make mutation, scripts/run-mutation.sh): every rule and core module is
// changed one small fault at a time (a flipped comparison, a dropped branch, an emptied string) and
// the node tests are run against each; a fault no test notices is a "survived" mutant, a place
// where the tests would let a real mistake through. Not part of make test: a run takes long.
// Paths are from the source root, where the script starts Stryker.
export default {
  mutate: ['resources/web/js/rules/**/*.js', 'resources/web/js/core/**/*.js'],
  testRunner: 'tap',
  tap: { testFiles: ['tests/unit/web_app/*.test.mjs'] },
  // Each test file is one "test" to Stryker: a mutant reruns only the files that reach its code.
  coverageAnalysis: 'perTest',
  // The sandbox copy holds what the node tests read and nothing of the C++ build.
  ignorePatterns: ['/*', '!/resources', '!/tests', '!/tools', '!/docs', '/tools/eslint', '/tools/stryker'],
  concurrency: Number(process.env.MUTATION_JOBS ?? 4),
  // A machine shared with other builds is slow at times: a mutant that loops is still caught.
  timeoutMS: 20000,
  timeoutFactor: 3,
  tempDirName: 'build/stryker-tmp',
  reporters: ['clear-text', 'html', 'json', 'progress-append-only'],
  htmlReporter: { fileName: 'build/mutation/index.html' },
  jsonReporter: { fileName: 'build/mutation/mutation.json' },
  clearTextReporter: { allowColor: false, logTests: false, reportScoreTable: true },
  incremental: process.env.MUTATION_INCREMENTAL === '1',
  incrementalFile: 'build/mutation/incremental.json',
  thresholds: { high: 80, low: 60, break: null },
};
