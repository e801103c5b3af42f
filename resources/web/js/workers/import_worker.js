// Reads one spreadsheet off the page's thread, so that a large or hostile file can hold up only
// this worker, which the page ends when it takes too long. One worker reads one file: the page
// posts { bytes, fileName } and hears { progress } now and then, then { read } once.
import { readSpreadsheet } from '../rules/import_read.js';

self.onmessage = async (event) => {
  const { bytes, fileName } = event.data;
  const read = await readSpreadsheet(bytes, fileName, { onProgress: (progress) => self.postMessage({ progress }) });
  self.postMessage({ read });
};
