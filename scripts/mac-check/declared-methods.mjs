// Checks that every method an @implementation of the Mac backend defines is declared: by the
// class's own @interface (its header or a class extension), by an ancestor's, or by a protocol
// the class or an ancestor adopts. Most delegate methods are optional in Apple's protocols, so a
// misspelt one compiles and is simply never called; declared nowhere, it fails here.
//   node scripts/mac-check/declared-methods.mjs FILE.mm...
// Declarations are read from platform/mac/ (headers and class extensions), our SDK declarations
// and the files given; only the files given are checked.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';

const root = new URL('../..', import.meta.url).pathname;

function filesUnder(folder, extension) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) return filesUnder(path, extension);
    return name.endsWith(extension) ? [path] : [];
  });
}

// Comments become spaces and literals empty, so that neither a "//" in a URL nor an "@end" in
// a comment is taken for code.
function withoutCommentsAndLiterals(text) {
  return text
    .replace(/R"([^(\s]*)\([\s\S]*?\)\1"/g, '""')
    .replace(/\/\*[\s\S]*?\*\/|\/\/[^\n]*|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'/g, (match) =>
      match.startsWith('/') ? match.replace(/[^\n]/g, ' ') : '""');
}

function withoutParenthesised(text) {
  let depth = 0;
  let kept = '';
  for (const character of text) {
    if (character === '(') depth += 1;
    if (depth === 0) kept += character;
    if (character === ')') depth = Math.max(0, depth - 1);
  }
  return kept;
}

// "- (void)webView:(WKWebView*)webView didFinishNavigation:(WKNavigation*)n" gives
// "webView:didFinishNavigation:"; "- (void)detach" gives "detach".
export function selectorOf(signature) {
  const words = withoutParenthesised(signature.replace(/^\s*[-+]/, ''));
  const keywords = [...words.matchAll(/(\w+)\s*:/g)].map((match) => `${match[1]}:`);
  return keywords.length > 0 ? keywords.join('') : words.match(/\w+/)?.[0] ?? '';
}

function propertySelectors(declaration) {
  const attributes = declaration.match(/^@property\s*\(([^)]*)\)/)?.[1] ?? '';
  const name = withoutParenthesised(declaration.replace(/^@property\s*(\([^)]*\))?/, ''))
    .replace(/\b(API_AVAILABLE|API_DEPRECATED|NS_\w+)\b/g, '')
    .match(/(\w+)\s*$/)?.[1];
  if (!name) return [];
  const getter = attributes.match(/getter\s*=\s*(\w+)/)?.[1] ?? name;
  const readonly = /\breadonly\b/.test(attributes);
  return readonly ? [getter] : [getter, `set${name[0].toUpperCase()}${name.slice(1)}:`];
}

// The methods and properties between a declaration's head and its @end, at brace depth 0.
function declaredSelectors(body) {
  const selectors = [];
  for (const statement of body.replace(/\{[^{}]*\}/g, ';').replace(/@(required|optional)\b/g, ';').split(';')) {
    const text = statement.trim();
    if (/^[-+]\s*\(/.test(text)) selectors.push(selectorOf(text));
    if (text.startsWith('@property')) selectors.push(...propertySelectors(text));
  }
  return selectors;
}

function protocolList(text) {
  return text ? text.split(',').map((name) => name.trim()).filter(Boolean) : [];
}

function readDeclarations(paths) {
  const classes = new Map();
  const protocols = new Map();
  const classNamed = (name) => {
    if (!classes.has(name)) classes.set(name, { superclass: null, protocols: [], selectors: [] });
    return classes.get(name);
  };
  for (const path of paths) {
    const text = withoutCommentsAndLiterals(readFileSync(path, 'utf8'));
    // The head is the rest of the @interface line: superclass, category and protocols. Every
    // <...> in it counts as adopted protocols; a generic's parameters name no protocol and add none.
    for (const [, name, head, body] of text.matchAll(/@interface\s+(\w+)([^\n]*)([\s\S]*?)@end/g)) {
      const declared = classNamed(name);
      const superclass = head.match(/^[^:(]*:\s*(\w+)/)?.[1];
      if (superclass) declared.superclass = superclass;
      for (const [, adopted] of head.matchAll(/<([^>]*)>/g)) declared.protocols.push(...protocolList(adopted));
      declared.selectors.push(...declaredSelectors(body));
    }
    const protocolDeclarations = /@protocol\s+(\w+)\b\s*(?:<([^>]*)>)?(?!\s*[;,])([\s\S]*?)@end/g;
    for (const [, name, parents, body] of text.matchAll(protocolDeclarations)) {
      protocols.set(name, { parents: protocolList(parents), selectors: declaredSelectors(body) });
    }
  }
  return { classes, protocols };
}

function protocolSelectors(name, protocols, seen = new Set()) {
  if (seen.has(name) || !protocols.has(name)) return [];
  seen.add(name);
  const protocol = protocols.get(name);
  return [...protocol.selectors, ...protocol.parents.flatMap((parent) => protocolSelectors(parent, protocols, seen))];
}

// Every selector the class may define, and the protocols that would declare one.
function knownTo(className, declarations) {
  const selectors = new Set();
  const adopted = [];
  for (let name = className; name && declarations.classes.has(name);) {
    const declared = declarations.classes.get(name);
    declared.selectors.forEach((selector) => selectors.add(selector));
    for (const protocol of declared.protocols) {
      adopted.push(protocol);
      protocolSelectors(protocol, declarations.protocols).forEach((selector) => selectors.add(selector));
    }
    name = declared.superclass;
  }
  return { selectors, adopted };
}

// The text at brace depth 0, each block in braces left as a single "{".
function outsideBraces(body) {
  let depth = 0;
  let kept = '';
  for (const character of body) {
    if (character === '{' && depth++ === 0) kept += '{';
    else if (character === '}') depth -= 1;
    else if (depth === 0) kept += character;
  }
  return kept;
}

// A method's definition is a line that starts with "-" or "+" at depth 0, up to its body's "{".
function definedMethods(text) {
  const methods = [];
  for (const [, className, body] of text.matchAll(/@implementation\s+(\w+)([\s\S]*?)@end/g)) {
    for (const beforeBlock of outsideBraces(body).split('{')) {
      const signature = beforeBlock.match(/(?:^|\n)\s*([-+]\s*\([\s\S]*)$/)?.[1];
      if (signature) methods.push({ className, selector: selectorOf(signature) });
    }
  }
  return methods;
}

export function undeclaredMethods(checkedPaths, declarationPaths) {
  const declarations = readDeclarations([...declarationPaths, ...checkedPaths]);
  const faults = [];
  for (const path of checkedPaths) {
    for (const { className, selector } of definedMethods(withoutCommentsAndLiterals(readFileSync(path, 'utf8')))) {
      const { selectors, adopted } = knownTo(className, declarations);
      if (!selectors.has(selector)) faults.push({ path, className, selector, adopted });
    }
  }
  return faults;
}

function main(checkedPaths) {
  const backend = join(root, 'platform/mac');
  const declarationPaths = [
    ...filesUnder(join(backend, 'sdk-declarations'), '.h'),
    ...readdirSync(backend).filter((name) => /\.(h|mm)$/.test(name)).map((name) => join(backend, name)),
  ];
  const faults = undeclaredMethods(checkedPaths, declarationPaths);
  for (const { path, className, selector, adopted } of faults) {
    const protocols = adopted.length > 0 ? [...new Set(adopted)].join(', ') : 'none';
    const where = relative(process.cwd(), path);
    console.error(`check-mac-backend: ${where}: ${className} defines ${selector}, which neither ` +
      `its @interface nor its protocols (${protocols}) declare; a misspelt delegate method is never called, ` +
      'and a method of its own belongs in the class\'s @interface or a class extension');
  }
  return faults.length === 0 ? 0 : 1;
}

if (process.argv[1] && new URL(import.meta.url).pathname === process.argv[1]) {
  process.exitCode = main(process.argv.slice(2));
}
