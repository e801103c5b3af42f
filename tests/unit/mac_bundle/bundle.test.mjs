// The Mac build's last step, platform/mac/make_bundle_self_contained.cmake, run by the real CMake
// against stand-ins for otool, install_name_tool and codesign (fake_apple_tools.pl): a bundle
// linked against Homebrew's libraries comes out holding them, naming only the system's libraries
// and @rpath, and signed inside out.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import {
  existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, symlinkSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, beforeEach, test } from 'node:test';

const script = new URL('../../../platform/mac/make_bundle_self_contained.cmake', import.meta.url).pathname;
const fakeTools = new URL('./fake_apple_tools.pl', import.meta.url).pathname;

let work;
let homebrew;
let bundle;
let executable;

const binary = (path, libs, { id = null, rpaths = [] } = {}) => {
  writeFileSync(path, JSON.stringify({ macho: true, id, libs, rpaths, signature: null }));
};
const read = (path) => JSON.parse(readFileSync(path, 'utf8'));
const frameworks = () => join(bundle, 'Contents/Frameworks');

// A Homebrew of three kinds of reference: absolute install names (ICU), @loader_path (ICU's data)
// and @rpath through the library's own run path (libarchive's compression libraries).
function layOutHomebrew() {
  for (const folder of ['icu4c/lib', 'libarchive/lib', 'xz/lib']) {
    mkdirSync(join(homebrew, folder), { recursive: true });
  }
  const icu = join(homebrew, 'icu4c/lib');
  binary(join(icu, 'libicudata.74.1.dylib'), [], { id: `${icu}/libicudata.74.dylib` });
  symlinkSync('libicudata.74.1.dylib', join(icu, 'libicudata.74.dylib'));
  binary(join(icu, 'libicuuc.74.dylib'), ['@loader_path/libicudata.74.dylib', '/usr/lib/libc++.1.dylib'],
    { id: `${icu}/libicuuc.74.dylib` });
  binary(join(icu, 'libicui18n.74.dylib'), [`${icu}/libicuuc.74.dylib`], { id: `${icu}/libicui18n.74.dylib` });
  binary(join(homebrew, 'xz/lib/liblzma.5.dylib'), ['/usr/lib/libSystem.B.dylib'], { id: '@rpath/liblzma.5.dylib' });
  binary(join(homebrew, 'libarchive/lib/libarchive.13.dylib'), ['@rpath/liblzma.5.dylib', '/usr/lib/libz.1.dylib'],
    { id: `${homebrew}/libarchive/lib/libarchive.13.dylib`, rpaths: ['@loader_path/../../xz/lib'] });
}

function layOutBundle() {
  mkdirSync(join(bundle, 'Contents/MacOS'), { recursive: true });
  mkdirSync(join(bundle, 'Contents/Resources/web'), { recursive: true });
  writeFileSync(join(bundle, 'Contents/Resources/web/index.html'), '<!doctype html>');
  executable = join(bundle, 'Contents/MacOS/Orvane Ploverly');
  binary(executable, [
    '/System/Library/Frameworks/WebKit.framework/Versions/A/WebKit', `${homebrew}/icu4c/lib/libicuuc.74.dylib`,
    `${homebrew}/icu4c/lib/libicui18n.74.dylib`, `${homebrew}/libarchive/lib/libarchive.13.dylib`,
    '/usr/lib/libc++.1.dylib',
  ], { rpaths: [join(homebrew, '../lib')] });  // as a build against Homebrew may leave
}

function makeSelfContained(identity = '-') {
  const bin = join(work, 'bin');
  return spawnSync('cmake', [`-DBUNDLE=${bundle}`, `-DEXECUTABLE=${executable}`, `-DSIGNING_IDENTITY=${identity}`,
    '-P', script], { encoding: 'utf8', env: { ...process.env, PATH: `${bin}:${process.env.PATH}` } });
}

beforeEach(() => {
  work = mkdtempSync(join(tmpdir(), 'orvane-mac-bundle-'));
  homebrew = join(work, 'homebrew/opt');
  bundle = join(work, 'Orvane Ploverly.app');
  mkdirSync(join(work, 'bin'));
  for (const tool of ['otool', 'install_name_tool', 'codesign']) symlinkSync(fakeTools, join(work, 'bin', tool));
  layOutHomebrew();
  layOutBundle();
});
afterEach(() => rmSync(work, { recursive: true, force: true }));

const isSystemOrBundled = (name) => /^(\/usr\/lib\/|\/System\/Library\/|@rpath\/)/.test(name);

test('every library outside the system is copied in, named through @rpath and found', () => {
  const run = makeSelfContained();
  assert.equal(run.status, 0, run.stderr);
  const copies = ['libarchive.13.dylib', 'libicudata.74.dylib', 'libicui18n.74.dylib', 'libicuuc.74.dylib',
    'liblzma.5.dylib'];
  assert.deepEqual(readdirSync(frameworks()).sort(), copies);
  for (const name of copies) {
    const copy = read(join(frameworks(), name));
    assert.equal(copy.id, `@rpath/${name}`);
    assert.deepEqual(copy.rpaths, ['@loader_path'], `${name} finds its neighbours, and only them`);
    assert.ok(copy.libs.every(isSystemOrBundled), `${name}: ${copy.libs}`);
  }
  const main = read(executable);
  assert.ok(main.libs.every(isSystemOrBundled), main.libs.join(', '));
  assert.ok(main.libs.includes('/System/Library/Frameworks/WebKit.framework/Versions/A/WebKit'), 'the system is kept');
  assert.deepEqual(main.rpaths, ['@executable_path/../Frameworks'], 'Homebrew\'s lib folder is no longer searched');
  assert.equal(read(join(frameworks(), 'libicudata.74.dylib')).id, '@rpath/libicudata.74.dylib',
    'a link is copied as the file it points to, under the name it is referred by');
});

test('the copies and then the bundle are signed ad hoc, and the bundle verifies', () => {
  const run = makeSelfContained();
  assert.equal(run.status, 0, run.stderr);
  for (const path of [executable, ...readdirSync(frameworks()).map((name) => join(frameworks(), name))]) {
    assert.deepEqual(read(path).signature, { identity: '-', options: [] }, path);
  }
  const codesign = join(work, 'bin/codesign');
  const verify = spawnSync(codesign, ['--verify', '--deep', '--strict', bundle], { encoding: 'utf8' });
  assert.equal(verify.status, 0, verify.stderr);
});

test('a Developer ID signs with the hardened runtime and a timestamp, for notarisation', () => {
  const identity = 'Developer ID Application: Kestovar (TEAM123456)';
  const run = makeSelfContained(identity);
  assert.equal(run.status, 0, run.stderr);
  assert.deepEqual(read(executable).signature, { identity, options: ['--options', 'runtime', '--timestamp'] });
  assert.deepEqual(read(join(frameworks(), 'libarchive.13.dylib')).signature.options,
    ['--options', 'runtime', '--timestamp']);
});

test('a second run, as after a rebuild that relinks the executable, ends in the same bundle', () => {
  assert.equal(makeSelfContained().status, 0);
  const first = Object.fromEntries(readdirSync(frameworks()).map((name) => [name, read(join(frameworks(), name))]));
  layOutBundle();  // the linker writes the executable afresh, with Homebrew's paths
  const again = makeSelfContained();
  assert.equal(again.status, 0, again.stderr);
  const second = Object.fromEntries(readdirSync(frameworks()).map((name) => [name, read(join(frameworks(), name))]));
  assert.deepEqual(second, first);
  assert.deepEqual(read(executable).rpaths, ['@executable_path/../Frameworks']);

  const unchanged = makeSelfContained();  // and once more without a relink
  assert.equal(unchanged.status, 0, unchanged.stderr);
});

test('a library that cannot be found or placed fails the build with its name, before anything is signed', () => {
  const cases = [
    { plant: () => rmSync(join(homebrew, 'xz/lib/liblzma.5.dylib')), message: /needs\s+@rpath\/liblzma\.5\.dylib/ },
    { plant: () => binary(executable, ['@executable_path/../lib/libelsewhere.dylib']), message: /libelsewhere\.dylib/ },
  ];
  for (const { plant, message } of cases) {
    plant();
    const run = makeSelfContained();
    assert.notEqual(run.status, 0);
    assert.match(run.stderr, message);
    assert.ok(!existsSync(join(bundle, 'Contents/CodeResources.json')), 'nothing half-done is signed');
    rmSync(join(work, 'homebrew'), { recursive: true });
    rmSync(bundle, { recursive: true });
    layOutHomebrew();
    layOutBundle();
  }
});
